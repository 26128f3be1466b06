# Sourced after x_session.sh: a session bus of the test's own with the
# AT-SPI bus on it, which a Qt program joins when told to (no desktop here
# asks it to), and screen readers listen on.
bus_has() {
  dbus-send --session --print-reply --dest=org.freedesktop.DBus /org/freedesktop/DBus \
    org.freedesktop.DBus.NameHasOwner "string:$1" | grep -q 'boolean true'
}
start_accessibility_bus() {
  dbus-daemon --session --nofork --print-address=3 3>"$work/bus" >"$work/dbus.log" 2>&1 &
  pids="$pids $!"
  wait_for test -s "$work/bus" || fail "no session bus: $(cat "$work/dbus.log")"
  DBUS_SESSION_BUS_ADDRESS=$(head -n 1 "$work/bus")
  export DBUS_SESSION_BUS_ADDRESS
  /usr/libexec/at-spi-bus-launcher --launch-immediately >"$work/at-spi.log" 2>&1 &
  pids="$pids $!"
  wait_for bus_has org.a11y.Bus || fail "no AT-SPI bus: $(cat "$work/at-spi.log")"
  QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1
  export QT_LINUX_ACCESSIBILITY_ALWAYS_ON
}
