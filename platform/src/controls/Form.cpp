// Forms: top-level windows, their layout from form resources, and the modal loop.
#include <vcl/Filer.h>
#include <vcl/Forms.h>
#include <vcl/Input.h>
#include <vcl/StdCtrls.h>
#include <vcl/WidgetSet.h>

#include <algorithm>

namespace vcl {

PTypeInfo TypeInfoBorderIcons() {
    // Built on the first call and shared by later ones, so the set type has one identity.
    static const PTypeInfo info = MakeSetType("TBorderIcons", TypeInfoOf<TBorderIcon>());
    return info;
}

// clang-format off
VCL_PUBLISHED(TCustomForm,
    Property("ActiveControl",  &TCustomForm::GetActiveControl,  &TCustomForm::SetActiveControl).Public(),
    Property("Menu",           &TCustomForm::GetMenu,           &TCustomForm::SetMenu).Public(),
    Property("AutoScroll",     &TCustomForm::GetAutoScroll,     &TCustomForm::SetAutoScroll).Default(true)
                                                                .Stored(&TCustomForm::IsAutoScrollStored).Public(),
    Property("BorderIcons",    &TCustomForm::GetBorderIcons,    &TCustomForm::SetBorderIcons)
                                                                .Type(TypeInfoBorderIcons())
                                                                .Default(TBorderIcons{biSystemMenu, biMinimize, biMaximize})
                                                                .Public(),
    Property("BorderStyle",    &TCustomForm::GetBorderStyle,    &TCustomForm::SetBorderStyle).Default(bsSizeable).Public(),
    Property("ClientHeight",   &TCustomForm::GetClientHeight,   &TCustomForm::SetClientHeight)
                                                                .Stored(&TCustomForm::IsClientSizeStored).Public(),
    Property("ClientWidth",    &TCustomForm::GetClientWidth,    &TCustomForm::SetClientWidth)
                                                                .Stored(&TCustomForm::IsClientSizeStored).Public(),
    Property("Color",          &TControl::GetColor,             &TControl::SetColor).Default(clBtnFace)
                                                                .Stored(&TControl::IsColorStored).Public(),
    Publish("Height").Stored(&TCustomForm::IsFormSizeStored),
    Publish("Width").Stored(&TCustomForm::IsFormSizeStored),
    Property("OldCreateOrder", &TCustomForm::GetOldCreateOrder, &TCustomForm::SetOldCreateOrder).Default(false).Public(),
    Property("PixelsPerInch",  &TCustomForm::GetPixelsPerInch,  &TCustomForm::SetPixelsPerInch).Public(),
    Property("Position",       &TCustomForm::GetPosition,       &TCustomForm::SetPosition).Default(poDesigned).Public(),
    Property("Scaled",         &TCustomForm::GetScaled,         &TCustomForm::SetScaled).Default(true).Public(),
    Property("TextHeight",     &TCustomForm::GetTextHeight,     &TCustomForm::SetTextHeight).Public(),
    Property("Visible",        &TControl::GetVisible,           &TControl::SetVisible).Default(false).Public(),
    Property("WindowState",    &TCustomForm::GetWindowState,    &TCustomForm::SetWindowState).Default(wsNormal).Public(),
    Event("OnClose",           &TCustomForm::FOnClose).Public(),
    Event("OnCloseQuery",      &TCustomForm::FOnCloseQuery).Public(),
    Event("OnCreate",          &TCustomForm::FOnCreate).Public(),
    Event("OnDestroy",         &TCustomForm::FOnDestroy).Public(),
    Event("OnHide",            &TCustomForm::FOnHide).Public(),
    Event("OnResize",          &TCustomForm::FOnResize).Public(),
    Event("OnShow",            &TCustomForm::FOnShow).Public())

VCL_PUBLISHED(TForm,
    Publish("ActiveControl"), Publish("AutoScroll"), Publish("BorderIcons"), Publish("BorderStyle"),
    Publish("Caption"), Publish("ClientHeight"), Publish("ClientWidth"), Publish("Color"), Publish("Ctl3D"),
    Publish("Font"), Publish("Menu"), Publish("OldCreateOrder"), Publish("PixelsPerInch"), Publish("PopupMenu"),
    Publish("Position"), Publish("Scaled"), Publish("ShowHint"), Publish("TextHeight"), Publish("Visible"),
    Publish("WindowState"),
    Publish("OnClick"), Publish("OnClose"), Publish("OnCloseQuery"), Publish("OnCreate"), Publish("OnDblClick"),
    Publish("OnDestroy"), Publish("OnDragDrop"), Publish("OnDragOver"), Publish("OnHide"), Publish("OnKeyDown"),
    Publish("OnKeyPress"), Publish("OnKeyUp"), Publish("OnMouseDown"), Publish("OnMouseMove"),
    Publish("OnMouseUp"), Publish("OnResize"), Publish("OnShow"))
// clang-format on

VCL_REGISTER_CLASSES(TForm)

// ---------------------------------------------------------------------------------------------------
// Bookkeeping: the live forms (the roots that references in form files may name) and the main form

namespace {

// Forms holds the live forms in order of construction without owning them; the constructor of
// TCustomForm adds an entry and its destructor removes it. Main stays null until FinishForm names
// a main form.
struct TFormRegistry {
    std::vector<TCustomForm*> Forms;
    TCustomForm* Main = nullptr;
};

// Never freed: forms owned by the application are freed when the library unloads, after every static
// of this unit might be gone.
TFormRegistry& Registry() {
    static auto* registry = new TFormRegistry;
    return *registry;
}

// Names are compared without regard to case. If two live forms share a name, the one constructed
// first is found.
TComponent* FindForm(std::string_view name) {
    for (TCustomForm* form : Registry().Forms)
        if (SameText(form->GetName(), name)) return form;
    return nullptr;
}

// Gives error messages something to show for a component without a name: its class name.
std::string NameOf(const TComponent& c) {
    return c.GetName().empty() ? c.ClassName().Str() : c.GetName();
}

// Runs a handler whose exception must not stop what the form is doing.
template <class F>
void Guarded(TCustomForm* form, F&& handler) {
    try {
        handler();
    } catch (...) {
        // The form is passed as the sender. Without an Application there is nobody to report to,
        // and the exception ends here.
        if (Application != nullptr) Application->HandleException(form);
    }
}

// The first visible, enabled button below parent, in child order, for which wanted holds.
TButton* FindButton(const TWinControl& parent, bool (*wanted)(const TButton&)) {
    for (TControl* c : parent.ControlList()) {
        // A button is tested before the search goes down into containers, and the search is depth
        // first: a match inside an earlier panel wins over a later button directly on parent.
        // Buttons that cannot take the focus are passed over.
        if (auto* button = dynamic_cast<TButton*>(c);
            button != nullptr && wanted(*button) && button->CanFocus())
            return button;
        if (auto* w = dynamic_cast<TWinControl*>(c))
            if (TButton* button = FindButton(*w, wanted)) return button;
    }
    return nullptr;
}

} // namespace

namespace detail {

TCustomForm* MainForm() {
    return Registry().Main;
}

// Second half of creating a form, run once the constructor is done. The reference is set before
// AfterConstruction, so that an OnCreate handler can already reach the form through it.
void FinishForm(TCustomForm* form, const std::function<void(TCustomForm*)>& setReference, bool makeMain) {
    if (setReference) setReference(form);
    try {
        form->AfterConstruction();
    } catch (...) {
        // Exceptions of OnCreate are caught inside AfterConstruction; what arrives here comes from
        // other steps, such as reading the resource. The reference is cleared before the form is
        // deleted, so it does not dangle.
        if (setReference) setReference(nullptr);
        delete form;
        throw;
    }
    // Only a form that was completed can become the main form, and a later one does not replace
    // it.
    if (makeMain && Registry().Main == nullptr) Registry().Main = form;
}

} // namespace detail

TCustomForm* CreateForm(TClass formClass, TComponent* AOwner) {
    // This check is what makes the static_cast below valid. A null class is reported as "nil".
    if (formClass == nullptr || !formClass->InheritsFrom(TCustomForm::StaticClass()))
        throw EInvalidOperation("Class " + (formClass ? formClass->ClassName().Str() : std::string("nil")) +
                                " is no form class");
    auto* form = static_cast<TCustomForm*>(formClass->CreateInstance(AOwner));
    // No reference is set, and a form created this way does not become the main form.
    detail::FinishForm(form, {}, false);
    return form;
}

// ---------------------------------------------------------------------------------------------------
// TCustomForm

TCustomForm::TCustomForm(TComponent* AOwner) : TWinControl(AOwner) {
    SetVisible(false);
    SetBounds(0, 0, 320, 240);
    // BoundsChanged compares with these values, so a later move at the same size does not count as
    // a resize.
    FLastWidth = GetWidth();
    FLastHeight = GetHeight();
    SetColor(clBtnFace);
    SetParentFont(false);
    Registry().Forms.push_back(this);
    // Registering again costs nothing; it keeps forms findable after a test reset the finders.
    RegisterFindGlobalComponent(&FindForm);
}

// The flag is cleared first. Posted messages and ShowModal keep hold of it and check it before
// they touch the form; a shared copy of the flag outlives the form itself.
TCustomForm::~TCustomForm() {
    *FAlive = false;
    auto& registry = Registry();
    registry.Forms.erase(std::remove(registry.Forms.begin(), registry.Forms.end(), this),
                         registry.Forms.end());
    // With the entry cleared, FinishForm can name another main form later.
    if (registry.Main == this) registry.Main = nullptr;
}

// Reads the form's resource, raises OnCreate and then shows the form if it was read as visible.
// This cannot run in the constructor, where the derived class does not exist yet. A second call
// does nothing.
void TCustomForm::AfterConstruction() {
    if (FConstructed) return;
    FConstructed = true;
    {
        // Resets FCreating when the block is left, also by an exception from reading the resource.
        struct TCreating {
            bool& Flag;
            ~TCreating() { Flag = false; }
        } creating{FCreating};
        // While this is set, VisibleChanged and Loaded do not show the form, so a Visible value
        // read from the resource takes effect only at the end of AfterConstruction.
        FCreating = true;
        if (!Is(csDesigning)) {
            // The ancestor at which the search for resources stops: TForm for its descendants,
            // otherwise TCustomForm.
            const TClass root =
                InheritsFrom(TForm::StaticClass()) ? TForm::StaticClass() : TCustomForm::StaticClass();
            InitInheritedComponent(this, root);
        }
    }
    // The components are loaded by now and FCreating is reset, so a handler may use them and may
    // even show the form. An exception is reported and the form lives on.
    Guarded(this, [&] { DoCreate(); });
    // If OnCreate has already shown the form, FShown agrees with Visible and this does nothing.
    ShowingChanged();
}

void TCustomForm::SetBorderIcons(TBorderIcons value) {
    if (value == FBorderIcons) return;
    FBorderIcons = value;
    // The frame depends on both: the peer draws it anew from the style and the form's icons.
    UpdateFormPeer();
}

void TCustomForm::SetBorderStyle(TFormBorderStyle value) {
    if (value == FBorderStyle) return;
    FBorderStyle = value;
    // AutoScroll follows the border: on for the two sizeable styles, off for the others. A value
    // set earlier is replaced.
    FAutoScroll = value == bsSizeable || value == bsSizeToolWin;
    UpdateFormPeer();
}

// Stores AutoScroll only where it differs from what SetBorderStyle derives from the style, such as
// false on a bsSizeable form.
bool TCustomForm::IsAutoScrollStored() const {
    return FAutoScroll != (FBorderStyle == bsSizeable || FBorderStyle == bsSizeToolWin);
}

void TCustomForm::SetClientWidth(Integer value) {
    // Adds the present width of the frame to the wanted client width: with Width 320 and
    // ClientWidth 312, asking for 400 gives 408. The sum is formed in 64 bits so that it cannot
    // overflow before it is clamped.
    SetWidth(ClampCoordinate(Int64{value} + GetWidth() - GetClientWidth()));
}

void TCustomForm::SetClientHeight(Integer value) {
    SetHeight(ClampCoordinate(Int64{value} + GetHeight() - GetClientHeight()));
}

// The control that really has the focus wins over the stored one. Focus on the form itself does
// not count, and the stored control is returned then.
TWinControl* TCustomForm::GetActiveControl() const {
    TWinControl* focused = GetFocusedControl();
    if (focused != nullptr && focused != this) return focused;
    return FActiveControl;
}

void TCustomForm::SetActiveControl(TWinControl* value) {
    // While the form is read, the control may not have its parent or final state yet, so the
    // checks and the focus change are skipped and the reference is just stored.
    const bool loading = Is(csLoading) || Is(csReading);
    if (value != nullptr && !loading) {
        if (value == this || !ContainsControl(value))
            throw EInvalidOperation("Cannot make " + NameOf(*value) + " the active control of " +
                                    NameOf(*this) + ": it is not on the form");
        // Before the form is shown, a control that cannot take the focus is accepted; FocusFirst
        // tests it again when the form appears.
        if (FShown && !value->CanFocus())
            throw EInvalidOperation("Cannot focus " + NameOf(*value) + ": it is disabled or invisible");
    }
    if (value != FActiveControl) {
        // The request for a free notification moves along with the pointer, so that Notification
        // can clear FActiveControl when the control is destroyed.
        if (FActiveControl != nullptr) FActiveControl->RemoveFreeNotification(this);
        FActiveControl = value;
        if (FActiveControl != nullptr) FActiveControl->FreeNotification(this);
    }
    if (value != nullptr && FShown && !loading) value->SetFocus();
}

void TCustomForm::Show() {
    SetVisible(true);
    // A form read visible but not shown yet (see Loaded) shows now.
    ShowingChanged();
    // FFormPeer tells that the peer is a TFormPeer. The fallback peer from TWinControl is not
    // addressed as one.
    if (FFormPeer) UpdatePeer<TFormPeer>([](TFormPeer& p) { p.BringToFront(); });
}

void TCustomForm::VisibleChanged() {
    // In these states a change of Visible does not raise OnShow or OnHide and leaves FShown alone.
    // AfterConstruction or the message posted by Loaded catches up later.
    if (FCreating || Is(csLoading) || Is(csReading) || Is(csDestroying) || Is(csDesigning)) {
        TWinControl::VisibleChanged();
        return;
    }
    ShowingChanged();
}

// Brings the shown state in line with Visible. Several paths end here, and the comparison with
// FShown makes repeated calls harmless, so OnShow and OnHide fire once for each real change.
void TCustomForm::ShowingChanged() {
    const bool visible = GetVisible();
    if (visible == FShown) return;
    // Recorded before the handlers run: an OnShow that calls Show again returns at once, and one
    // that calls Hide runs the hiding branch and leaves FShown false for the test below.
    FShown = visible;
    if (visible) {
        Guarded(this, [&] { DoShow(); });
        if (!FShown) return; // OnShow hid the form again
        // The handle must exist before the window is made visible, and the focus can be set only
        // after that.
        HandleNeeded();
        TWinControl::VisibleChanged();
        FocusFirst();
    } else {
        Guarded(this, [&] { DoHide(); });
        TWinControl::VisibleChanged();
    }
}

// Keeps a focus that is already on a usable control. Otherwise the order is ActiveControl, if it
// can take the focus, then the first control in tab order.
void TCustomForm::FocusFirst() {
    TWinControl* focused = GetFocusedControl();
    if (focused != nullptr && focused != this && focused->CanFocus()) return;
    TWinControl* target = FActiveControl != nullptr && FActiveControl->CanFocus() ? FActiveControl : nullptr;
    if (target == nullptr) target = FindNextControl(nullptr, true, true);
    if (target != nullptr && target != this) target->SetFocus();
}

bool TCustomForm::CloseQuery() {
    // Starts as true, so a form without an OnCloseQuery handler may close.
    bool canClose = true;
    FOnCloseQuery(this, canClose);
    return canClose;
}

void TCustomForm::Close() {
    if (FModal) {
        // A modal form is not closed here. The result ends the wait in ShowModal, which then has
        // CloseModal ask OnCloseQuery and OnClose, so they are not raised twice.
        FModalResult = mrCancel;
        return;
    }
    if (!CloseQuery()) return;
    TCloseAction action = caHide;
    DoClose(action);
    if (action == caNone) return;
    // For the main form, every action other than caNone ends the application, even caHide or
    // caMinimize.
    if (detail::MainForm() == this) {
        Application->Terminate();
        return;
    }
    switch (action) {
    case caHide:
        Hide();
        break;
    case caMinimize:
        FWindowState = wsMinimized;
        break;
    case caFree:
        Release();
        break;
    case caNone:
        break;
    }
}

// Frees the form from the message loop rather than at once, so that a handler of the form or of a
// control on it can return before its object goes away.
void TCustomForm::Release() {
    std::weak_ptr<bool> alive = FAlive;
    TCustomForm* self = this;
    Application->PostMessage([alive, self] {
        // The flag may have expired with the form, or still be held by a running ShowModal and
        // read false. Both cases mean the form is already gone.
        if (auto a = alive.lock(); a && *a) Free(self);
    });
}

void TCustomForm::CloseModal() {
    try {
        // Stays caNone if OnCloseQuery refuses. That resets the result to mrNone below, which
        // sends ShowModal back to waiting.
        TCloseAction action = caNone;
        if (CloseQuery()) {
            action = caHide;
            DoClose(action);
        }
        if (action == caNone)
            FModalResult = mrNone;
        else if (action == caFree)
            Release();
    } catch (...) {
        // A failing handler counts as a refusal: the form stays open and modal.
        FModalResult = mrNone;
        Application->HandleException(this);
    }
}

// Shows the form and runs messages until a modal result is set and accepted by CloseModal. Returns
// mrCancel if the form is destroyed or the application terminates meanwhile. The form must be
// hidden and not modal on entry.
TModalResult TCustomForm::ShowModal() {
    if (GetVisible() || FModal)
        throw EInvalidOperation("Cannot make visible form " + NameOf(*this) + " modal");
    // A copy of its own, so that the flag can still be read after the form has been destroyed.
    const std::shared_ptr<bool> alive = FAlive;
    FModal = true;
    // Reset before Show, so that a result set by an OnShow handler is kept.
    FModalResult = mrNone;

    // Whatever way ShowModal is left, a form that still exists is hidden and no longer modal.
    struct TEndModal {
        TCustomForm* Form;
        std::shared_ptr<bool> Alive;
        ~TEndModal() {
            // Form may be a dangling pointer here, so the flag is tested before anything else.
            if (!*Alive) return;
            Form->FModal = false;
            try {
                Form->Hide();
                if (Form->FFormPeer) Form->UpdatePeer<TFormPeer>([](TFormPeer& p) { p.EndModal(); });
            } catch (...) {
                // Hide can run an OnHide handler that destroys the form, so the flag is read again
                // before the form is named as the sender.
                if (Application != nullptr) Application->HandleException(*Alive ? Form : nullptr);
            }
        }
    } endModal{this, alive};

    Show();
    // OnShow may have destroyed the form. From here on, the flag is checked after each step that
    // can run foreign code.
    if (!*alive) return mrCancel;
    if (FFormPeer) UpdatePeer<TFormPeer>([](TFormPeer& p) { p.BeginModal(); });
    Application->RunModalHook(this);
    for (;;) {
        if (!*alive) return mrCancel;
        try {
            // The flag is tested first; the short circuit keeps FModalResult from being read on a
            // destroyed form.
            Application->RunUntil([&] { return !*alive || FModalResult != mrNone; });
        } catch (...) {
            // A message of the loop raised: report it and go on waiting, as the main loop would.
            Application->HandleException(*alive ? this : nullptr);
            continue;
        }
        if (!*alive) return mrCancel;
        if (FModalResult == mrNone) {
            // The application was terminated.
            FModalResult = mrCancel;
            break;
        }
        CloseModal();
        if (!*alive) return mrCancel;
        // CloseModal puts the result back to mrNone when closing was refused, and the loop then
        // waits again.
        if (FModalResult != mrNone) break;
    }
    // The result is copied before endModal hides the form, so an OnHide handler can no longer
    // change what the caller gets.
    return FModalResult;
}

bool TCustomForm::DialogKey(Word key, TShiftState shift) {
    // Shift is allowed here, since it only reverses the direction of Tab.
    const bool plain = !shift.Contains(ssCtrl) && !shift.Contains(ssAlt);
    switch (key) {
    case VK_ESCAPE:
        // Escape and Return count only without modifiers. If no usable button is found, the key
        // goes on to the inherited handling.
        if (shift.Empty())
            if (TButton* cancel = FindButton(*this, [](const TButton& b) { return b.GetCancel(); })) {
                cancel->Click();
                return true;
            }
        break;
    case VK_RETURN:
        if (shift.Empty())
            if (TButton* def = FindButton(*this, [](const TButton& b) { return b.GetDefault(); })) {
                def->Click();
                return true;
            }
        break;
    case VK_TAB:
        if (plain) {
            // Moves through the tab stops, backward with Shift. The key counts as handled even if
            // the focus stays where it is.
            SelectNext(GetFocusedControl(), !shift.Contains(ssShift), true);
            return true;
        }
        break;
    case VK_LEFT:
    case VK_RIGHT:
    case VK_UP:
    case VK_DOWN:
        if (plain) {
            TWinControl* focused = GetFocusedControl();
            if (focused != nullptr && focused != this && focused->GetParent() != nullptr) {
                // Arrows move among the children of the focused control's own parent, forward for
                // Right and Down, and do not require a tab stop.
                focused->GetParent()->SelectNext(focused, key == VK_RIGHT || key == VK_DOWN, false);
                return true;
            }
        }
        break;
    default:
        break;
    }
    return TWinControl::DialogKey(key, shift);
}

void TCustomForm::ChildModalResult(TControl*, TModalResult value) {
    // During ShowModal, a value other than mrNone ends the wait at its next check.
    FModalResult = value;
}

void TCustomForm::GetChildren(const std::function<void(TComponent*)>& proc, TComponent* root) {
    TWinControl::GetChildren(proc, root);
    // The components below are reported only when this form is the root being written, not when it
    // is a part of another root.
    if (root != this) return;
    // The loop runs over a copy, so it stays valid if proc changes the list of owned components.
    // Those with a parent are skipped, because they are reported as children of that parent.
    const std::vector<TComponent*> owned = ComponentList();
    for (TComponent* c : owned)
        if (!c->HasParent()) proc(c);
}

void TCustomForm::Loaded() {
    TWinControl::Loaded();
    // A designed form is shown by its designer; Visible is only a value to store.
    if (FCreating || !GetVisible() || Is(csDesigning)) return;
    // Read visible outside AfterConstruction: the reader calls Loaded on the form before its
    // components, so the form shows from the message loop, once all of them are loaded.
    std::weak_ptr<bool> alive = FAlive;
    TCustomForm* self = this;
    Application->PostMessage([alive, self] {
        // The flag turns false only in the destructor, but destruction starts earlier, so
        // csDestroying is checked as well.
        if (auto a = alive.lock(); a && *a && !self->Is(csDestroying)) self->ShowingChanged();
    });
}

void TCustomForm::Notification(TComponent* AComponent, TOperation Operation) {
    TWinControl::Notification(AComponent, Operation);
    if (Operation == opRemove && AComponent != nullptr && AComponent == FActiveControl)
        FActiveControl = nullptr;
    if (Operation == opRemove && AComponent != nullptr && AComponent == FMenu) {
        // Cleared before the update, so that the peer is told to drop the menu instead of being
        // given the dying one.
        FMenu = nullptr;
        UpdateMenuBar();
    }
}

void TCustomForm::SetMenu(TMainMenu* value) {
    if (value == FMenu) return;
    // As with the active control, the free notification follows the pointer, and Notification
    // relies on it to clear FMenu.
    if (FMenu != nullptr) FMenu->RemoveFreeNotification(this);
    FMenu = value;
    if (FMenu != nullptr) FMenu->FreeNotification(this);
    UpdateMenuBar();
}

void TCustomForm::UpdateMenuBar() const {
    // The cast yields null for a missing peer and for one without a menu bar; both are skipped.
    if (auto* host = dynamic_cast<TMenuBarHost*>(Peer())) host->SetMainMenu(FMenu);
}

void TCustomForm::BeforeDestruction() {
    // OnDestroy is raised here, before the destructors run, while the derived form and its
    // components are still whole. The flag keeps it to one time, and an exception in the handler
    // does not stop the destruction.
    if (!FDestroyed) {
        FDestroyed = true;
        Guarded(this, [&] { DoDestroy(); });
    }
    TWinControl::BeforeDestruction();
}

void TCustomForm::DoCreate() {
    FOnCreate(this);
}

void TCustomForm::DoDestroy() {
    FOnDestroy(this);
}

void TCustomForm::DoShow() {
    FOnShow(this);
}

void TCustomForm::DoHide() {
    FOnHide(this);
}

void TCustomForm::DoClose(TCloseAction& action) {
    FOnClose(this, action);
}

void TCustomForm::Resize() {
    FOnResize(this);
}

void TCustomForm::BoundsChanged() {
    TWinControl::BoundsChanged();
    // A plain move ends here, so OnResize fires only for a new size. The new size is stored before
    // Resize, so a handler that sets the bounds again is compared with the current size.
    if (GetWidth() == FLastWidth && GetHeight() == FLastHeight) return;
    FLastWidth = GetWidth();
    FLastHeight = GetHeight();
    Resize();
}

void TCustomForm::UpdateFormPeer() const {
    if (FFormPeer) UpdatePeer<TFormPeer>([&](TFormPeer& p) { p.SetBorderStyle(FBorderStyle); });
}

// Asks the widget set for a real form peer first and falls back to the peer of a plain window
// control. FFormPeer records which one was made and guards the later calls that need a TFormPeer.
std::unique_ptr<TControlPeer> TCustomForm::CreatePeer() {
    if (auto peer = WidgetSet().CreateFormPeer(*this)) {
        FFormPeer = true;
        return peer;
    }
    FFormPeer = false;
    return TWinControl::CreatePeer();
}

void TCustomForm::InitializePeer() {
    TWinControl::InitializePeer();
    // Hands the state set before the peer existed to the new peer: first the frame, then the menu.
    UpdateFormPeer();
    if (FMenu != nullptr) UpdateMenuBar();
}

// ---------------------------------------------------------------------------------------------------
// Input

namespace input {

// Closes the form as a system command would, without regard to its border icons. Close still lets
// OnCloseQuery and OnClose refuse.
void SystemClose(TCustomForm& form) {
    if (!form.IsShowing() || !form.IsEnabledInTree())
        throw EInvalidOperation("Cannot close " + NameOf(form) + ": it is disabled or invisible");
    form.Close();
}

void CloseWindow(TCustomForm& form) {
    // The close box is checked only for a form that is showing and enabled. For others,
    // SystemClose raises the error about the disabled or invisible form.
    if (form.IsShowing() && form.IsEnabledInTree() &&
        (!form.GetBorderIcons().Contains(biSystemMenu) || form.GetBorderStyle() == bsNone))
        throw EInvalidOperation("Cannot close " + NameOf(form) + ": it has no close box");
    SystemClose(form);
}

} // namespace input

} // namespace vcl
