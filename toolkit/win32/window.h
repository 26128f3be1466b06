// The windows of the Win32 backend as the program's side of it needs them:
// the hidden application window that owns every form and carries the
// program's one task-bar entry, and the forms, which a modal box disables
// and whose keys the event loop hands to the dialog manager.
#pragma once

#include <windows.h>

#include <string_view>
#include <vector>

namespace tk::win32 {

// Registers the window classes and makes the application window with the
// program's title and icon (an asset name), also the icon of forms without
// their own. Once, before the first form.
void StartWindows(std::string_view title, std::string_view icon_asset);
HWND ApplicationWindow();
// The windows of the forms made so far, in creation order.
std::vector<HWND> Forms();
bool IsForm(HWND hwnd);

}  // namespace tk::win32
