/*
 * Wraps the system's standard accessible object for a window in one that corrects its name, role,
 * ticked state or list of children, and hands the rest on. Answer is the entry: it turns down
 * objects other than the client area, looks up the library functions once, obtains the standard
 * object, wraps it and turns the wrapper into a message result. The reader then calls the
 * wrapper's methods, which choose by the description's kind between an answer of their own and the
 * standard object's. Reference counts decide when the wrapper dies, and the standard object's
 * reference goes with it.
 */
#include "toolkit/win32/accessibility.h"

// After windows.h, which it needs.
#include <oleacc.h>

#include <optional>
#include <vector>

#include "text/cp1251.h"
#include "toolkit/win32/platform.h"

namespace tk::win32::accessibility {

namespace {

// The controls of a form that a screen reader may meet, in stacking order:
// those whose own visibility is on, whether or not the form shows.
std::vector<HWND> VisibleChildren(HWND form) {
  std::vector<HWND> children;
  for (HWND child = ::GetWindow(form, GW_CHILD); child != nullptr; child = ::GetWindow(child, GW_HWNDNEXT)) {
    // The style bit is read because IsWindowVisible would also say no for a shown control on a
    // hidden form.
    if ((GetWindowLongW(child, GWL_STYLE) & WS_VISIBLE) != 0) children.push_back(child);
  }
  return children;
}

// Nothing means that the system's own role stands: get_accRole then passes the question on.
std::optional<long> RoleOf(Kind kind) {
  switch (kind) {
    case Kind::kWindow: return std::nullopt;
    case Kind::kLabel: return ROLE_SYSTEM_STATICTEXT;
    case Kind::kText: return ROLE_SYSTEM_TEXT;
    case Kind::kButton: return ROLE_SYSTEM_PUSHBUTTON;
    case Kind::kCheckBox: return ROLE_SYSTEM_CHECKBUTTON;
    case Kind::kPicture: return ROLE_SYSTEM_GRAPHIC;
  }
  return std::nullopt;
}

// What answering takes of COM and oleacc, loaded at the first question from
// a screen reader: a program nobody reads aloud starts without them.
struct Libraries {
  // decltype takes only the function's type, so naming it here does not link the program to the
  // library; the address comes from SystemFunction.
  decltype(&CoInitializeEx) start_com =
      SystemFunction<decltype(CoInitializeEx)>(L"ole32.dll", "CoInitializeEx");
  decltype(&SysAllocStringLen) allocate_string =
      SystemFunction<decltype(SysAllocStringLen)>(L"oleaut32.dll", "SysAllocStringLen");
  decltype(&CreateStdAccessibleObject) standard_object =
      SystemFunction<decltype(CreateStdAccessibleObject)>(L"oleacc.dll", "CreateStdAccessibleObject");
  decltype(&AccessibleObjectFromWindow) object_of_window =
      SystemFunction<decltype(AccessibleObjectFromWindow)>(L"oleacc.dll", "AccessibleObjectFromWindow");
  decltype(&LresultFromObject) to_result =
      SystemFunction<decltype(LresultFromObject)>(L"oleacc.dll", "LresultFromObject");
  // All five are needed together: with one missing, Answer gives 0 before it calls any of them.
  bool Loaded() const {
    return start_com != nullptr && allocate_string != nullptr && standard_object != nullptr &&
           object_of_window != nullptr && to_result != nullptr;
  }
};
// The lookup runs once, at the first call, and its outcome is kept: a function not found then is
// not looked for again.
const Libraries& Loaded() {
  static const Libraries libraries;
  return libraries;
}

bool IsSelf(const VARIANT& child) { return child.vt == VT_I4 && child.lVal == CHILDID_SELF; }

// The string is a new allocation that passes to the caller, as COM has it for an out parameter. An
// empty text still gives a string, of length 0, and so S_OK; null means that memory ran out.
HRESULT ToBstr(const std::wstring& text, BSTR* out) {
  if (out == nullptr) return E_POINTER;
  *out = Loaded().allocate_string(text.data(), static_cast<UINT>(text.size()));
  return *out != nullptr ? S_OK : E_OUTOFMEMORY;
}

// The system's object for a window's client area, answering in its place
// what the description says, and passing everything else on to it.
class DescribedObject final : public IAccessible, public IOleWindow {
 public:
  // Takes over the caller's reference to `standard` without adding one; the destructor gives it
  // back. The description is copied, so it need not outlive the call.
  DescribedObject(HWND hwnd, const Description& description, IAccessible* standard)
      : hwnd_(hwnd), description_(description), standard_(standard) {}
  ~DescribedObject() { standard_->Release(); }
  DescribedObject(const DescribedObject&) = delete;
  DescribedObject& operator=(const DescribedObject&) = delete;

  // IUnknown
  STDMETHODIMP QueryInterface(REFIID riid, void** out) override {
    if (out == nullptr) return E_POINTER;
    // IUnknown goes through the IAccessible base: there are two IUnknown bases here, and COM tells
    // objects apart by this pointer, so it must be the same at every request.
    if (riid == IID_IUnknown || riid == IID_IDispatch || riid == __uuidof(IAccessible)) {
      *out = static_cast<IAccessible*>(this);
    } else if (riid == IID_IOleWindow) {
      *out = static_cast<IOleWindow*>(this);
    } else {
      // Also the system object's list of children, which would hold the
      // hidden controls too: without it, a reader asks child by child.
      *out = nullptr;
      return E_NOINTERFACE;
    }
    AddRef();
    return S_OK;
  }
  STDMETHODIMP_(ULONG) AddRef() override { return static_cast<ULONG>(InterlockedIncrement(&references_)); }
  STDMETHODIMP_(ULONG) Release() override {
    // The count is kept in a local, since the member is gone once the object has deleted itself.
    LONG left = InterlockedDecrement(&references_);
    if (left == 0) delete this;
    return static_cast<ULONG>(left);
  }

  // IDispatch: readers call the methods themselves.
  STDMETHODIMP GetTypeInfoCount(UINT* count) override {
    if (count == nullptr) return E_POINTER;
    *count = 0;
    return S_OK;
  }
  STDMETHODIMP GetTypeInfo(UINT, LCID, ITypeInfo**) override { return E_NOTIMPL; }
  STDMETHODIMP GetIDsOfNames(REFIID, LPOLESTR*, UINT, LCID, DISPID*) override { return E_NOTIMPL; }
  STDMETHODIMP Invoke(DISPID, REFIID, LCID, WORD, DISPPARAMS*, VARIANT*, EXCEPINFO*, UINT*) override {
    return E_NOTIMPL;
  }

  // IAccessible: what the description changes.
  STDMETHODIMP get_accChildCount(long* count) override {
    // The count and get_accChild must use the same list, or the reader's numbers would name the
    // wrong controls. The list is built afresh at each call, so showing or hiding a control in
    // between shifts the numbers.
    if (description_.kind != Kind::kWindow) return standard_->get_accChildCount(count);
    if (count == nullptr) return E_POINTER;
    *count = static_cast<long>(VisibleChildren(hwnd_).size());
    return S_OK;
  }
  STDMETHODIMP get_accChild(VARIANT child, IDispatch** out) override {
    if (description_.kind != Kind::kWindow) return standard_->get_accChild(child, out);
    if (out == nullptr) return E_POINTER;
    *out = nullptr;
    std::vector<HWND> children = VisibleChildren(hwnd_);
    // Child numbers start at 1: with three visible controls 1 to 3 are good and 4 is refused. The
    // test for less than 1 matters for 0, which would pass the size test and then index before the
    // first element.
    if (child.vt != VT_I4 || child.lVal < 1 || static_cast<std::size_t>(child.lVal) > children.size()) {
      return E_INVALIDARG;
    }
    // Each control is a window of its own, as the system object gives it.
    return Loaded().object_of_window(children[static_cast<std::size_t>(child.lVal) - 1], OBJID_WINDOW,
                                     IID_IDispatch, reinterpret_cast<void**>(out));
  }
  STDMETHODIMP get_accName(VARIANT child, BSTR* name) override {
    if (!IsSelf(child)) return standard_->get_accName(child, name);
    switch (description_.kind) {
      case Kind::kLabel:
      case Kind::kButton:
      // Read from the window at each question, so a caption changed since this object was made is
      // heard as it is now.
      case Kind::kCheckBox: return ToBstr(Wide(cp1251::ShownCaption(Narrow(WindowText(hwnd_)))), name);
      case Kind::kText:
        // A box given no name falls through to whatever the system calls it.
        if (!description_.name.empty()) return ToBstr(description_.name, name);
        break;
      case Kind::kWindow:
      case Kind::kPicture: break;
    }
    return standard_->get_accName(child, name);
  }
  STDMETHODIMP get_accRole(VARIANT child, VARIANT* role) override {
    std::optional<long> own = RoleOf(description_.kind);
    if (!IsSelf(child) || !own) return standard_->get_accRole(child, role);
    if (role == nullptr) return E_POINTER;
    role->vt = VT_I4;
    role->lVal = *own;
    return S_OK;
  }
  STDMETHODIMP get_accState(VARIANT child, VARIANT* state) override {
    // The system's answer comes first and the tick is only added to it: a focusable box, 0x100000,
    // becomes 0x100010 when ticked. The bit is never taken away here.
    HRESULT result = standard_->get_accState(child, state);
    if (SUCCEEDED(result) && IsSelf(child) && description_.kind == Kind::kCheckBox && state->vt == VT_I4 &&
        SendMessageW(hwnd_, BM_GETCHECK, 0, 0) == BST_CHECKED) {
      state->lVal |= STATE_SYSTEM_CHECKED;
    }
    return result;
  }

  // IAccessible: the system object's answers.
  STDMETHODIMP get_accParent(IDispatch** parent) override { return standard_->get_accParent(parent); }
  STDMETHODIMP get_accValue(VARIANT child, BSTR* value) override {
    return standard_->get_accValue(child, value);
  }
  STDMETHODIMP get_accDescription(VARIANT child, BSTR* text) override {
    return standard_->get_accDescription(child, text);
  }
  STDMETHODIMP get_accHelp(VARIANT child, BSTR* help) override { return standard_->get_accHelp(child, help); }
  STDMETHODIMP get_accHelpTopic(BSTR* file, VARIANT child, long* topic) override {
    return standard_->get_accHelpTopic(file, child, topic);
  }
  STDMETHODIMP get_accKeyboardShortcut(VARIANT child, BSTR* keys) override {
    return standard_->get_accKeyboardShortcut(child, keys);
  }
  STDMETHODIMP get_accFocus(VARIANT* focus) override { return standard_->get_accFocus(focus); }
  STDMETHODIMP get_accSelection(VARIANT* selection) override {
    return standard_->get_accSelection(selection);
  }
  STDMETHODIMP get_accDefaultAction(VARIANT child, BSTR* action) override {
    return standard_->get_accDefaultAction(child, action);
  }
  STDMETHODIMP accSelect(long flags, VARIANT child) override { return standard_->accSelect(flags, child); }
  STDMETHODIMP accLocation(long* left, long* top, long* width, long* height, VARIANT child) override {
    return standard_->accLocation(left, top, width, height, child);
  }
  STDMETHODIMP accNavigate(long direction, VARIANT start, VARIANT* end) override {
    return standard_->accNavigate(direction, start, end);
  }
  STDMETHODIMP accHitTest(long left, long top, VARIANT* child) override {
    return standard_->accHitTest(left, top, child);
  }
  STDMETHODIMP accDoDefaultAction(VARIANT child) override { return standard_->accDoDefaultAction(child); }
  STDMETHODIMP put_accName(VARIANT child, BSTR name) override { return standard_->put_accName(child, name); }
  STDMETHODIMP put_accValue(VARIANT child, BSTR value) override {
    return standard_->put_accValue(child, value);
  }

  // IOleWindow: which window the object stands for.
  STDMETHODIMP GetWindow(HWND* hwnd) override {
    if (hwnd == nullptr) return E_POINTER;
    *hwnd = hwnd_;
    return S_OK;
  }
  STDMETHODIMP ContextSensitiveHelp(BOOL) override { return E_NOTIMPL; }

 private:
  HWND hwnd_;
  Description description_;
  IAccessible* standard_;
  // Starts at 1 for the creator, which Answer gives up with its Release.
  LONG references_ = 1;
};

}  // namespace

// Both sides are cut to 32 bits because the object id is negative: OBJID_CLIENT is -4, or
// 0xFFFFFFFC, and a 64-bit lparam may carry it with or without the sign extended.
LRESULT Answer(HWND hwnd, const Description& description, WPARAM wparam, LPARAM lparam) {
  // Only the client area is ours to describe.
  if (static_cast<DWORD>(lparam) != static_cast<DWORD>(OBJID_CLIENT)) return 0;
  // Asked for only after the test above, so questions about other parts of the window load
  // nothing.
  const Libraries& libraries = Loaded();
  if (!libraries.Loaded()) return 0;
  // The object reaches the reader through COM, in the thread the windows
  // live on; started at the first question, never ended.
  static const HRESULT com = libraries.start_com(nullptr, COINIT_APARTMENTTHREADED);
  (void)com;
  IAccessible* standard = nullptr;
  if (FAILED(libraries.standard_object(hwnd, OBJID_CLIENT, __uuidof(IAccessible),
                                       reinterpret_cast<void**>(&standard)))) {
    return 0;
  }
  // From here the wrapper owns `standard`, which is why it is not released below.
  auto* answer = new DescribedObject(hwnd, description, standard);
  LRESULT result = libraries.to_result(__uuidof(IAccessible), wparam, static_cast<IAccessible*>(answer));
  // A successful LresultFromObject holds references of its own, so the object lives on for the
  // reader; after a failure this is the last one and frees both objects.
  answer->Release();
  // A failure comes back as a negative error code; as 0 it makes the control's subclass pass the
  // message on instead of returning the code as an answer.
  return result > 0 ? result : 0;
}

}  // namespace tk::win32::accessibility
