#include "toolkit/qt/x11.h"

#include <xcb/xcb.h>
#include <QGuiApplication>

#include <cstdlib>
#include <cstring>

namespace tk::qt {

namespace {

xcb_atom_t Atom(xcb_connection_t* connection, const char* name) {
  auto cookie = xcb_intern_atom(connection, 0, static_cast<uint16_t>(strlen(name)), name);
  xcb_intern_atom_reply_t* reply = xcb_intern_atom_reply(connection, cookie, nullptr);
  xcb_atom_t atom = reply ? reply->atom : xcb_atom_t{XCB_ATOM_NONE};
  free(reply);
  return atom;
}

}  // namespace

void SkipTaskBar(QWidget* window) {
  if (QGuiApplication::platformName() != QLatin1String("xcb")) return;
  auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
  xcb_connection_t* connection = x11 ? x11->connection() : nullptr;
  if (!connection) return;
  auto id = static_cast<xcb_window_t>(window->winId());
  xcb_atom_t state = Atom(connection, "_NET_WM_STATE");
  xcb_atom_t skip = Atom(connection, "_NET_WM_STATE_SKIP_TASKBAR");
  // Qt rewrites the state just before mapping; appending right after it
  // reaches a window manager that is about to manage the window, and the
  // message reaches one that already does.
  xcb_change_property(connection, XCB_PROP_MODE_APPEND, id, state, XCB_ATOM_ATOM, 32, 1, &skip);
  xcb_client_message_event_t message{};
  message.response_type = XCB_CLIENT_MESSAGE;
  message.format = 32;
  message.window = id;
  message.type = state;
  message.data.data32[0] = 1;  // add
  message.data.data32[1] = skip;
  message.data.data32[3] = 1;  // from an application
  xcb_screen_t* screen = xcb_setup_roots_iterator(xcb_get_setup(connection)).data;
  xcb_send_event(connection, 0, screen->root,
                 XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT | XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY,
                 reinterpret_cast<const char*>(&message));
  xcb_flush(connection);
}

}  // namespace tk::qt
