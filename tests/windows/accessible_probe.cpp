// What a screen reader hears of a program's windows through Microsoft Active
// Accessibility, asked from a second process in the same Wine session the
// way a reader asks: each top-level window with one of the titles given, by
// the object of its client area, then each child that object lists, a
// window of its own, by the object of that window's client area. Wine
// gives no objects for the windows themselves, only for client areas.
// One line for each, in the words of tests/ui/accessible_tree.py:
//   [NAME] window                   a window whose client area is named NAME
//   [NAME] ROLE "CHILD"[ checked]   one of its children: label, text,
//                                   button, check box or picture (any other
//                                   role by its number), named CHILD
// Usage: accessible_probe TITLE...   (exit code 2: no title given)
#include <fcntl.h>
#include <io.h>
#include <windows.h>
// After windows.h, which it needs.
#include <oleacc.h>

#include <cstdio>
#include <string>
#include <vector>

#include "tests/windows/probe_text.h"

namespace {

using probe::TitleOf;
using probe::Utf8;

// The top-level windows whose title is one of `titles`.
std::vector<HWND> WindowsTitled(const std::vector<std::wstring>& titles) {
  struct Search {
    const std::vector<std::wstring>& titles;
    std::vector<HWND> found;
  } search{titles, {}};
  EnumWindows(
      [](HWND hwnd, LPARAM data) -> BOOL {
        // The search, handed back as the integer it was passed as.
        auto* search = reinterpret_cast<Search*>(data);  // NOLINT(performance-no-int-to-ptr)
        std::wstring title = TitleOf(hwnd);
        for (const auto& wanted : search->titles) {
          if (title == wanted) search->found.push_back(hwnd);
        }
        return TRUE;
      },
      reinterpret_cast<LPARAM>(&search));
  return search.found;
}

const VARIANT kSelf = [] {
  VARIANT self;
  VariantInit(&self);
  self.vt = VT_I4;
  self.lVal = CHILDID_SELF;
  return self;
}();

// The object of a window's client area, or null.
IAccessible* ClientOf(HWND hwnd) {
  IAccessible* object = nullptr;
  if (FAILED(AccessibleObjectFromWindow(hwnd, OBJID_CLIENT, __uuidof(IAccessible),
                                        reinterpret_cast<void**>(&object)))) {
    return nullptr;
  }
  return object;
}

std::string NameOf(IAccessible* object) {
  BSTR name = nullptr;
  if (object->get_accName(kSelf, &name) != S_OK || name == nullptr) return {};
  std::string text = Utf8(std::wstring(name, SysStringLen(name)));
  SysFreeString(name);
  return text;
}

long RoleOf(IAccessible* object) {
  VARIANT role;
  VariantInit(&role);
  if (FAILED(object->get_accRole(kSelf, &role)) || role.vt != VT_I4) return 0;
  return role.lVal;
}

bool Checked(IAccessible* object) {
  VARIANT state;
  VariantInit(&state);
  return SUCCEEDED(object->get_accState(kSelf, &state)) && state.vt == VT_I4 &&
         (state.lVal & STATE_SYSTEM_CHECKED) != 0;
}

std::string RoleWord(long role) {
  switch (role) {
    case ROLE_SYSTEM_STATICTEXT: return "label";
    case ROLE_SYSTEM_TEXT: return "text";
    case ROLE_SYSTEM_PUSHBUTTON: return "button";
    case ROLE_SYSTEM_CHECKBUTTON: return "check box";
    case ROLE_SYSTEM_GRAPHIC: return "picture";
    default: return "role " + std::to_string(role);
  }
}

// The window each child of `parent` stands for; null for a child that is
// no window.
std::vector<HWND> ChildWindows(IAccessible* parent) {
  std::vector<HWND> windows;
  long count = 0;
  if (FAILED(parent->get_accChildCount(&count)) || count <= 0) return windows;
  std::vector<VARIANT> children(static_cast<size_t>(count));
  long got = 0;
  if (FAILED(AccessibleChildren(parent, 0, count, children.data(), &got))) return windows;
  for (long i = 0; i < got; ++i) {
    VARIANT& child = children[static_cast<size_t>(i)];
    HWND hwnd = nullptr;
    if (child.vt == VT_DISPATCH && child.pdispVal != nullptr) {
      IAccessible* object = nullptr;
      if (SUCCEEDED(
              child.pdispVal->QueryInterface(__uuidof(IAccessible), reinterpret_cast<void**>(&object)))) {
        WindowFromAccessibleObject(object, &hwnd);
        object->Release();
      }
    }
    VariantClear(&child);
    windows.push_back(hwnd);
  }
  return windows;
}

void PrintWindow(HWND hwnd) {
  IAccessible* client = ClientOf(hwnd);
  if (client == nullptr) {
    std::printf("[%s] no object\n", Utf8(TitleOf(hwnd)).c_str());
    return;
  }
  std::string window = NameOf(client);
  long role = RoleOf(client);
  std::printf("[%s] %s\n", window.c_str(), role == ROLE_SYSTEM_CLIENT ? "window" : RoleWord(role).c_str());
  for (HWND child : ChildWindows(client)) {
    IAccessible* object = child != nullptr ? ClientOf(child) : nullptr;
    if (object == nullptr) {
      std::printf("[%s] no object\n", window.c_str());
      continue;
    }
    std::printf("[%s] %s \"%s\"%s\n", window.c_str(), RoleWord(RoleOf(object)).c_str(),
                NameOf(object).c_str(), Checked(object) ? " checked" : "");
    object->Release();
  }
  client->Release();
}

}  // namespace

int wmain(int argc, wchar_t** argv) {
  if (argc < 2) {
    std::fwprintf(stderr, L"usage: accessible_probe TITLE...\n");
    return 2;
  }
  _setmode(_fileno(stdout), _O_BINARY);
  CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED);
  for (HWND hwnd : WindowsTitled(std::vector<std::wstring>(argv + 1, argv + argc))) PrintWindow(hwnd);
  CoUninitialize();
  return 0;
}
