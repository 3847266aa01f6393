#include "ControlsTestSupport.h"

#include <headless/HeadlessWidgetSet.h>
#include <vcl/Buttons.h>
#include <vcl/ExtCtrls.h>
#include <vcl/Filer.h>
#include <vcl/Forms.h>
#include <vcl/Input.h>
#include <vcl/Resources.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace forms_test {

using namespace vcl;
using controls_test::TEventLog;

// What the forms' handlers and the application's exception handler saw, in order.
class TFormLog : public TEventLog {
public:
    void Show(TObject* sender) { Events.push_back("Show(" + Name(sender) + ")"); }
    void Hide(TObject* sender) { Events.push_back("Hide(" + Name(sender) + ")"); }
    void Destroy(TObject* sender) { Events.push_back("Destroy(" + Name(sender) + ")"); }
    // Refusals counts down: with Refusals = 1 the first query is vetoed and the next one passes.
    // When nothing is refused, canClose keeps the value the form gave it.
    void CloseQuery(TObject*, bool& canClose) {
        Events.push_back("CloseQuery");
        if (Refusals > 0) {
            --Refusals;
            canClose = false;
        }
    }
    // The event is logged before the throw, so a failed close still leaves "Close" in the log,
    // ahead of the reported exception. After a throw the action has not been set.
    void Close(TObject*, TCloseAction& action) {
        Events.push_back("Close");
        if (CloseFailures > 0) {
            --CloseFailures;
            throw EInvalidOperation("close failed");
        }
        action = Action;
    }
    void Exception(TObject*, const vcl::Exception& e) { Events.push_back("Exception: " + e.Message()); }

    // Number of coming OnCloseQuery calls that will be refused.
    int Refusals = 0;
    // Number of coming OnClose calls that will raise EInvalidOperation.
    int CloseFailures = 0;
    // The answer OnClose gives; tests change it between closes to let the form hide, stay open or
    // be freed.
    TCloseAction Action = caHide;

private:
    // A null sender, or one that is not a component, gives "?" because the cast yields null for
    // both.
    static std::string Name(TObject* sender) {
        auto* c = dynamic_cast<TComponent*>(sender);
        return c ? c->GetName() : "?";
    }
};

// Fixture that gives each test a freshly reset application whose unhandled exceptions end up in
// Log.
class Forms : public ::testing::Test {
protected:
    Forms() {
        Application->ResetForTests();
        // Set after the reset, so that the reset cannot undo it. Log is already constructed here,
        // since members are built before the constructor body runs.
        Application->SetOnException(TExceptionEvent(&Log, &TFormLog::Exception));
    }
    // The body runs before Log is destroyed, so the application is reset while the object its
    // exception handler points to still exists.
    ~Forms() override { Application->ResetForTests(); }
    TFormLog Log;
};

// A small dialog made in code: an edit, an OK button (Default) and a Cancel button (bkCancel).
class TDialog {
public:
    TDialog() {
        Form->SetName("Dialog");
        // The order of parenting gives the tab order: Edit, Ok, Cancel. Tests rely on it for the
        // first focus and for Tab and Shift+Tab.
        for (TWinControl* c : std::initializer_list<TWinControl*>{Edit, Ok, Cancel}) c->SetParent(Form.get());
        Edit->SetName("Edit");
        Ok->SetName("Ok");
        Ok->SetModalResult(mrOk);
        Ok->SetDefault(true);
        Cancel->SetName("Cancel");
        // The kind alone supplies the caption, the answer to Escape and the mrCancel result;
        // nothing else is set on this button.
        Cancel->SetKind(bkCancel);
    }
    // Must stay the first member: the initialisers below run in declaration order and pass this
    // form as owner. The form frees the controls, so they are plain pointers.
    std::unique_ptr<TForm> Form = std::make_unique<TForm>(nullptr);
    TEdit* Edit = new TEdit(Form.get());
    TButton* Ok = new TButton(Form.get());
    TBitBtn* Cancel = new TBitBtn(Form.get());
};

// Runs the dialog modally with a hook; the hook's checks and actions get the dialog.
TModalResult RunModal(TCustomForm& form, const std::function<void(TCustomForm&)>& inside) {
    // Checked after the run, so that a hook that never ran, and with it all the checks inside,
    // cannot pass unnoticed.
    int hooks = 0;
    Application->SetModalHook([&](TComponent* dialog) {
        ++hooks;
        EXPECT_EQ(dialog, &form);
        EXPECT_TRUE(form.IsShowing());
        EXPECT_TRUE(form.GetModal());
        inside(form);
    });
    // Blocks until the modal loop ends; the hook above runs within this call. The form is read
    // again afterwards, so a dialog that is freed during its loop cannot be run through this
    // helper.
    const TModalResult result = form.ShowModal();
    EXPECT_EQ(hooks, 1);
    EXPECT_FALSE(form.GetVisible());
    EXPECT_FALSE(form.GetModal());
    return result;
}

TEST_F(Forms, AModalDialogEndsWithCancelByButtonEscapeOrCloseBox) {
    struct TCase {
        const char* Name;
        std::function<void(TDialog&)> Close;
    };
    // Four ways to cancel, which must give the same result and the same events.
    const TCase cases[] = {
        {"cancel button", [](TDialog& d) { input::Click(*d.Cancel); }},
        {"escape in the edit", [](TDialog& d) { input::PressKey(*d.Edit, VK_ESCAPE); }},
        {"escape on the form", [](TDialog& d) { input::PressKey(*d.Form, VK_ESCAPE); }},
        {"close box", [](TDialog& d) { input::CloseWindow(*d.Form); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        TDialog d;
        d.Form->SetOnShow(TNotifyEvent(&Log, &TFormLog::Show));
        d.Form->SetOnHide(TNotifyEvent(&Log, &TFormLog::Hide));
        d.Form->SetOnClose(TCloseEvent(&Log, &TFormLog::Close));
        // Log lives for the whole test while the dialog is new for each case; without this, the
        // second case would still see the events of the first.
        Log.Events.clear();
        const TModalResult result = RunModal(*d.Form, [&](TCustomForm&) {
            // OnShow has already run when the hook is called, and nothing else has.
            EXPECT_EQ(Log.Events, (std::vector<std::string>{"Show(Dialog)"}));
            EXPECT_TRUE(d.Edit->Focused()); // the first control in tab order
            c.Close(d);
        });
        EXPECT_EQ(result, mrCancel);
        // Each way passes through OnClose before the form hides, the button click included.
        EXPECT_EQ(Log.Events, (std::vector<std::string>{"Show(Dialog)", "Close", "Hide(Dialog)"}));
        // Closing a dialog must not end the application, as closing the main form does.
        EXPECT_FALSE(Application->Terminated());
    }
}

TEST_F(Forms, ButtonsEndTheDialogWithTheirModalResult) {
    TDialog d;
    // Return in the edit presses the Default button, although that button has no focus. The same
    // dialog runs four times here, so a result left over from one run would spoil the next.
    EXPECT_EQ(RunModal(*d.Form, [&](TCustomForm&) { input::PressKey(*d.Edit, VK_RETURN); }), mrOk);
    EXPECT_EQ(RunModal(*d.Form, [&](TCustomForm&) { input::Click(*d.Ok); }), mrOk);
    // A focused button takes Return itself.
    EXPECT_EQ(RunModal(*d.Form, [&](TCustomForm&) { input::PressKey(*d.Cancel, VK_RETURN); }), mrCancel);
    // A disabled cancel button does not answer Escape; the dialog goes on until something closes it.
    d.Cancel->SetEnabled(false);
    EXPECT_EQ(RunModal(*d.Form,
                       [&](TCustomForm& f) {
                           input::PressKey(*d.Edit, VK_ESCAPE);
                           EXPECT_EQ(f.GetModalResult(), mrNone);
                           // Setting a result is enough to end the loop. Without it the dialog
                           // would stay open, as Escape did nothing.
                           f.SetModalResult(mrRetry);
                       }),
              mrRetry);
}

TEST_F(Forms, CloseQueryAndOnCloseCanKeepTheDialogOpen) {
    TDialog d;
    d.Form->SetOnCloseQuery(TCloseQueryEvent(&Log, &TFormLog::CloseQuery));
    d.Form->SetOnClose(TCloseEvent(&Log, &TFormLog::Close));
    // Only the first query is refused. The trace is: Escape gives CloseQuery (refused); at 10 the
    // close box gives CloseQuery and Close (caNone); at 20 mrAbort gives CloseQuery and Close
    // (caHide).
    Log.Refusals = 1;
    const TModalResult result = RunModal(*d.Form, [&](TCustomForm& f) {
        input::PressKey(*d.Edit, VK_ESCAPE); // refused once the hook returns
        // The delay makes this run in the loop after the refusal has been handled. A refused close
        // must put the result back to mrNone, or the loop would end anyway.
        Application->PostMessageAfter(10, [&] {
            EXPECT_TRUE(f.GetVisible());
            EXPECT_EQ(f.GetModalResult(), mrNone);
            Log.Action = caNone; // OnClose refuses too
            input::CloseWindow(f);
        });
        // Later than the message above, so that OnClose has refused once before the action is
        // changed back.
        Application->PostMessageAfter(20, [&] {
            Log.Action = caHide;
            f.SetModalResult(mrAbort);
        });
    });
    // The two refused attempts to cancel leave no trace in the result.
    EXPECT_EQ(result, mrAbort);
    // Only("Close") picks up the CloseQuery entries too, which is why both kinds appear here.
    EXPECT_EQ(Log.Only("Close"),
              (std::vector<std::string>{"CloseQuery", "CloseQuery", "Close", "CloseQuery", "Close"}));
}

TEST_F(Forms, ExceptionsDoNotLeaveTheModalLoopStuck) {
    TDialog d;
    // From the hook: ShowModal passes it on, with the dialog hidden and no longer modal.
    Application->SetModalHook([](TComponent*) { throw EInvalidOperation("hook failed"); });
    // Called directly, because RunModal would install its own hook in place of the throwing one.
    EXPECT_THROW(d.Form->ShowModal(), EInvalidOperation);
    EXPECT_FALSE(d.Form->GetVisible());
    EXPECT_FALSE(d.Form->GetModal());

    // From a message of the loop, and from OnClose: reported, and the dialog goes on.
    d.Form->SetOnClose(TCloseEvent(&Log, &TFormLog::Close));
    // The first OnClose raises and the second succeeds, so the dialog needs two close-box presses
    // to end.
    Log.CloseFailures = 1;
    const TModalResult result = RunModal(*d.Form, [&](TCustomForm& f) {
        Application->PostMessage([] { throw EConvertError("message failed"); });
        Application->PostMessageAfter(5, [&f] { input::CloseWindow(f); }); // OnClose raises
        Application->PostMessageAfter(10, [&f] {
            EXPECT_TRUE(f.GetVisible());
            input::CloseWindow(f);
        });
    });
    EXPECT_EQ(result, mrCancel);
    // "hook failed" is absent, since that exception went to the caller of ShowModal and not to the
    // application's handler. "Close" comes before "close failed" because the handler logs before
    // it throws.
    EXPECT_EQ(Log.Events, (std::vector<std::string>{"Exception: message failed", "Close",
                                                    "Exception: close failed", "Close"}));
}

TEST_F(Forms, TerminationOrFreeingTheDialogEndsTheLoopWithCancel) {
    TDialog d;
    // Terminate is posted so that it happens while the loop is running; the dialog itself is never
    // asked to close.
    EXPECT_EQ(
        RunModal(*d.Form, [](TCustomForm&) { Application->PostMessage([] { Application->Terminate(); }); }),
        mrCancel);
    // The application was terminated above, and the next modal loop needs a fresh start.
    Application->ResetForTests();

    // The dialog is freed by a message while its loop runs: ShowModal must not touch it afterwards.
    auto* form = new TForm(nullptr);
    // The log outlives the form, so the handler can still record the destruction.
    form->SetOnDestroy(TNotifyEvent(&Log, &TFormLog::Destroy));
    form->SetName("Doomed");
    // The pointer is captured by value. The message alone frees the form, so no smart pointer may
    // own it.
    Application->SetModalHook([form](TComponent*) { Application->PostMessage([form] { Free(form); }); });
    // ShowModal is called directly, as RunModal would read the form after it was freed.
    EXPECT_EQ(form->ShowModal(), mrCancel);
    EXPECT_EQ(Log.Only("Destroy"), (std::vector<std::string>{"Destroy(Doomed)"}));
}

TEST_F(Forms, ShowModalRefusesAVisibleOrModalForm) {
    TForm form(nullptr);
    // Being visible is reason enough to refuse; once hidden again, the same form may run modally.
    form.Show();
    EXPECT_THROW(form.ShowModal(), EInvalidOperation);
    form.Hide();
    // The form is already modal when the hook runs, so a nested call must be refused without
    // disturbing the outer one.
    Application->SetModalHook([](TComponent* dialog) {
        EXPECT_THROW(static_cast<TForm*>(dialog)->ShowModal(), EInvalidOperation);
        // Close on a modal form ends its loop with mrCancel; without it the outer ShowModal would
        // keep waiting.
        static_cast<TForm*>(dialog)->Close();
    });
    EXPECT_EQ(form.ShowModal(), mrCancel);
}

TEST_F(Forms, ModelessFormsShowFocusAndClose) {
    TDialog d;
    d.Form->SetOnShow(TNotifyEvent(&Log, &TFormLog::Show));
    d.Form->SetOnHide(TNotifyEvent(&Log, &TFormLog::Hide));
    d.Form->SetOnClose(TCloseEvent(&Log, &TFormLog::Close));
    d.Form->SetOnCloseQuery(TCloseQueryEvent(&Log, &TFormLog::CloseQuery));
    // Chosen before the form shows, so Ok gets the focus instead of Edit, the first in tab order.
    d.Form->SetActiveControl(d.Ok);
    d.Form->Show();
    EXPECT_TRUE(d.Ok->Focused());
    EXPECT_EQ(d.Form->GetActiveControl(), d.Ok);
    // Tab walks the tab order, wrapping around.
    input::PressKey(*d.Ok, VK_TAB);
    EXPECT_EQ(d.Form->GetActiveControl(), d.Cancel);
    input::PressKey(*d.Cancel, VK_TAB);
    EXPECT_EQ(d.Form->GetActiveControl(), d.Edit);
    // Shift reverses the direction, so going back from the first control wraps to the last.
    input::PressKey(*d.Edit, VK_TAB, {ssShift});
    EXPECT_EQ(d.Form->GetActiveControl(), d.Cancel);

    // Three closes follow: the first is vetoed by the query, so OnClose is not called; the second
    // is refused by OnClose with caNone; the third, with caHide, hides the form.
    Log.Refusals = 1;
    d.Form->Close();
    EXPECT_TRUE(d.Form->GetVisible());
    Log.Action = caNone;
    d.Form->Close();
    EXPECT_TRUE(d.Form->GetVisible());
    Log.Action = caHide;
    input::CloseWindow(*d.Form);
    EXPECT_FALSE(d.Form->GetVisible());
    EXPECT_EQ(Log.Events, (std::vector<std::string>{"Show(Dialog)", "CloseQuery", "CloseQuery", "Close",
                                                    "CloseQuery", "Close", "Hide(Dialog)"}));

    // caFree frees the form from the message loop.
    auto* doomed = new TForm(nullptr);
    doomed->SetName("Doomed");
    doomed->SetOnDestroy(TNotifyEvent(&Log, &TFormLog::Destroy));
    doomed->SetOnClose(TCloseEvent(&Log, &TFormLog::Close));
    Log.Action = caFree;
    doomed->Show();
    doomed->Close();
    // The form is still alive when Close returns, so the code that called it can finish. After
    // ProcessMessages the pointer must not be used.
    EXPECT_EQ(Log.CountOf("Destroy"), 0);
    Application->ProcessMessages();
    EXPECT_EQ(Log.Only("Destroy"), (std::vector<std::string>{"Destroy(Doomed)"}));
}

TEST_F(Forms, TheCloseBoxNeedsAShowingFormWithASystemMenu) {
    TForm form(nullptr);
    EXPECT_THROW(input::CloseWindow(form), EInvalidOperation); // not showing
    // Replaces the whole set, so the system menu is gone although the form now shows.
    form.SetBorderIcons({biMinimize});
    form.Show();
    EXPECT_THROW(input::CloseWindow(form), EInvalidOperation);
    form.SetBorderIcons({biSystemMenu});
    // The system menu is back in the set, but a form without a border has no close box to press.
    form.SetBorderStyle(bsNone);
    EXPECT_THROW(input::CloseWindow(form), EInvalidOperation);
    form.SetBorderStyle(bsDialog);
    input::CloseWindow(form);
    EXPECT_FALSE(form.GetVisible());
}

// The system's close command closes a form without a close box (a splash screen) too.
TEST_F(Forms, TheSystemsCloseCommandNeedsOnlyAShowingEnabledForm) {
    TForm form(nullptr);
    EXPECT_THROW(input::SystemClose(form), EInvalidOperation); // not showing
    form.SetBorderIcons({});
    form.SetBorderStyle(bsNone);
    form.Show();
    EXPECT_THROW(input::CloseWindow(form), EInvalidOperation);
    EXPECT_TRUE(form.GetVisible());
    form.SetEnabled(false);
    EXPECT_THROW(input::SystemClose(form), EInvalidOperation);
    form.SetEnabled(true);
    input::SystemClose(form);
    EXPECT_FALSE(form.GetVisible());
}

TEST_F(Forms, ActiveControlMustBeAFocusableControlOfTheForm) {
    TDialog d;
    TForm other(nullptr);
    // Declared after its owner and so destroyed before it, which lets it leave the other form
    // while that form still exists.
    TEdit stranger(&other);
    stranger.SetParent(&other);
    EXPECT_THROW(d.Form->SetActiveControl(&stranger), EInvalidOperation);
    d.Form->Show();
    // Hidden, the edit cannot take the focus, though it belongs to the right form.
    d.Edit->SetVisible(false);
    EXPECT_THROW(d.Form->SetActiveControl(d.Edit), EInvalidOperation);
    d.Form->SetActiveControl(d.Cancel);
    EXPECT_TRUE(d.Cancel->Focused());
    // The control also leaves its owner, so the form does not free it a second time when the
    // dialog goes.
    delete d.Cancel; // a freed control is forgotten
    EXPECT_EQ(d.Form->GetActiveControl(), nullptr);
}

// ---------------------------------------------------------------------------------------------------
// Forms laid out from resources

// The items dialog of the design-time package, with an OnCreate of its own.
class TItemsDialog : public TForm {
    VCL_CLASS(TItemsDialog, TForm)
public:
    using TForm::TForm;
    // The three pointers stay null until the layout is read; the reader then fills them by
    // matching component names with the published names. The form owns the components.
    TPanel* Panel = nullptr;
    TListBox* lbItems = nullptr;
    TBitBtn* BitBtn1 = nullptr;
    std::vector<std::string> SeenOnCreate;
    // Records "laid out" only if the list was found, sits in the panel and loading is over. One
    // entry is added per call, so the length also shows how often OnCreate ran.
    void FormCreate(TObject*) {
        SeenOnCreate.push_back(
            lbItems != nullptr && lbItems->GetParent() == Panel && !Is(csLoading) ? "laid out" : "empty");
    }
};
// These names must match the form text: component names find the fields, and "OnCreate =
// FormCreate" finds the method.
VCL_PUBLISHED(TItemsDialog, Field("Panel", &TItemsDialog::Panel), Field("lbItems", &TItemsDialog::lbItems),
              Field("BitBtn1", &TItemsDialog::BitBtn1), Method("FormCreate", &TItemsDialog::FormCreate))
VCL_REGISTER_CLASSES(TItemsDialog)

// A form class without a resource.
class TPlainForm : public TForm {
    VCL_CLASS(TPlainForm, TForm)
public:
    using TForm::TForm;
};
VCL_PUBLISHED(TPlainForm)

constexpr const char* ItemsDialogText = R"(object ItemsDialog: TItemsDialog
  Left = 302
  Top = 137
  BorderIcons = [biSystemMenu]
  BorderStyle = bsDialog
  Caption = 'Items..'
  ClientHeight = 168
  ClientWidth = 169
  Font.Charset = DEFAULT_CHARSET
  Font.Color = clWindowText
  Font.Height = -11
  Font.Name = 'MS Sans Serif'
  Font.Style = []
  OnCreate = FormCreate
  PixelsPerInch = 96
  TextHeight = 13
  object Panel: TPanel
    Left = 0
    Top = 0
    Width = 169
    Height = 168
    Align = alClient
    BevelInner = bvLowered
    TabOrder = 0
    object lbItems: TListBox
      Left = 24
      Top = 16
      Width = 137
      Height = 105
      BorderStyle = bsNone
      ExtendedSelect = False
      ItemHeight = 13
      ParentColor = True
      Sorted = True
      TabOrder = 0
    end
    object BitBtn1: TBitBtn
      Left = 48
      Top = 136
      Width = 75
      Height = 25
      TabOrder = 1
      Kind = bkCancel
    end
  end
end
)";

// Registers form resources in a module of their own for the test's duration.
class TFormResources {
public:
    // Takes the form as text and passes it through each stage a real resource has: binary
    // component stream, RCDATA entry, resource file bytes, registered module. The name is the
    // form's class name in upper case.
    TFormResources(std::string_view resName, std::string_view text) {
        TResourceEntry entry;
        entry.Type = RT_RCDATA;
        entry.Name = TResId(resName);
        const RawByteString stream = ObjectTextToBinary(text);
        entry.Data.assign(stream.begin(), stream.end());
        const std::vector<Byte> bytes = EncodeResFile(std::span<const TResourceEntry>(&entry, 1));
        FModule = RegisterModuleResources("FormsTestResources", bytes);
    }
    ~TFormResources() { UnregisterModule(FModule); }
    // A copy would unregister the same module a second time.
    TFormResources(const TFormResources&) = delete;
    TFormResources& operator=(const TFormResources&) = delete;

private:
    HMODULE FModule;
};

TEST_F(Forms, AFormClassIsLaidOutFromItsResourceOnceConstructed) {
    TFormResources resources("TITEMSDIALOG", ItemsDialogText);

    // The constructor alone makes an empty form, as the form reader needs it.
    std::unique_ptr<TItemsDialog> empty(new TItemsDialog(nullptr));
    EXPECT_EQ(empty->lbItems, nullptr);
    // The layout is read here, after the constructor has finished, when the object already has its
    // final class.
    empty->AfterConstruction();
    ASSERT_NE(empty->lbItems, nullptr);
    empty->AfterConstruction(); // once only
    EXPECT_EQ(empty->SeenOnCreate, (std::vector<std::string>{"laid out"}));
    empty.reset();

    // CreateForm does both steps, so no separate AfterConstruction call is needed. Application
    // owns the form, and deleting it through the smart pointer takes it out of its owner.
    std::unique_ptr<TItemsDialog> dialog(CreateForm<TItemsDialog>(Application));
    EXPECT_EQ(dialog->GetOwner(), Application);
    EXPECT_EQ(dialog->SeenOnCreate, (std::vector<std::string>{"laid out"}));
    EXPECT_EQ(dialog->GetCaption(), "Items..");
    EXPECT_EQ(dialog->GetBorderStyle(), bsDialog);
    EXPECT_EQ(dialog->GetBorderIcons(), TBorderIcons{biSystemMenu});
    EXPECT_EQ(dialog->GetClientWidth(), 169);
    EXPECT_EQ(dialog->GetClientHeight(), 168);
    EXPECT_EQ(dialog->GetFont()->GetName(), "MS Sans Serif");
    EXPECT_FALSE(dialog->GetVisible());
    // With alClient the panel fills the client area, so its size equals ClientWidth by
    // ClientHeight.
    EXPECT_EQ(dialog->Panel->GetBoundsRect(), Bounds(0, 0, 169, 168));
    EXPECT_EQ(dialog->Panel->GetBevelInner(), bvLowered);
    // The resource gives the panel no caption, and its name must not appear in place of one.
    EXPECT_EQ(dialog->Panel->GetCaption(), "");
    EXPECT_TRUE(dialog->lbItems->GetSorted());
    EXPECT_EQ(dialog->lbItems->GetBorderStyle(), bsNone);
    EXPECT_EQ(dialog->BitBtn1->GetParent(), dialog->Panel);
    // Caption, Cancel and ModalResult are not in the resource; all three follow from "Kind =
    // bkCancel".
    EXPECT_EQ(dialog->BitBtn1->GetCaption(), "Cancel");
    EXPECT_TRUE(dialog->BitBtn1->GetCancel());
    EXPECT_EQ(dialog->BitBtn1->GetModalResult(), mrCancel);

    // The sorted list shows its items in order; Escape ends the dialog.
    dialog->lbItems->GetItems()->SetCommaText("gamma,alpha,beta");
    EXPECT_EQ(RunModal(*dialog,
                       [&](TCustomForm&) {
                           EXPECT_EQ(dialog->lbItems->GetItems()->GetCommaText(), "alpha,beta,gamma");
                           input::PressKey(*dialog->lbItems, VK_ESCAPE);
                       }),
              mrCancel);

    // Written back, the form stores what the resource stores, and not the defaults it left out.
    dialog->lbItems->GetItems()->Clear();
    const AnsiString text = WriteComponentToText(dialog.get());
    for (const char* stored : {"BorderIcons = [biSystemMenu]", "BorderStyle = bsDialog", "ClientHeight = 168",
                               "ClientWidth = 169", "PixelsPerInch = 96", "TextHeight = 13",
                               "Kind = bkCancel", "BevelInner = bvLowered", "Font.Name = 'MS Sans Serif'"}) {
        SCOPED_TRACE(stored);
        EXPECT_NE(text.find(stored), std::string::npos);
    }
    // The line break and two spaces limit the match to the form's own properties. The controls
    // inside are indented further and do store Width and Height, while ClientWidth and Font.Color
    // do not match either.
    for (const char* absent : {"\n  Width = ", "\n  Height = ", "Position", "AutoScroll", "Visible",
                               "\n  Color =", "ModalResult", "Caption = 'Cancel'"}) {
        SCOPED_TRACE(absent);
        EXPECT_EQ(text.find(absent), std::string::npos);
    }

    // A class without a resource stays as the code builds it.
    std::unique_ptr<TPlainForm> plain(CreateForm<TPlainForm>(nullptr));
    EXPECT_EQ(plain->ControlCount(), 0);
    // A panel is a component but not a form, so its class is refused.
    EXPECT_THROW(CreateForm(TPanel::StaticClass(), nullptr), EInvalidOperation);
}

TEST_F(Forms, ApplicationCreateFormMakesTheMainForm) {
    TFormResources resources("TITEMSDIALOG", ItemsDialogText);
    TItemsDialog* main = nullptr;
    Application->CreateForm(main);
    ASSERT_NE(main, nullptr);
    EXPECT_EQ(Application->GetMainForm(), main);
    EXPECT_EQ(main->SeenOnCreate, (std::vector<std::string>{"laid out"}));
    // The variable is declared as TForm; the class reference decides what is created.
    TForm* second = nullptr;
    Application->CreateForm(TPlainForm::StaticClass(), second);
    EXPECT_TRUE(second->ClassNameIs("TPlainForm"));
    // The first form created stays the main form; later ones do not replace it.
    EXPECT_EQ(Application->GetMainForm(), main);
    // Forms are roots that form files may name.
    EXPECT_EQ(FindGlobalComponent("ItemsDialog"), main);

    // Closing the main form ends the application.
    main->Show();
    main->Close();
    EXPECT_TRUE(Application->Terminated());
    TPlainForm* wrong = nullptr;
    // A TForm is not a TPlainForm, so it may not be stored in this variable, which must stay null.
    EXPECT_THROW(Application->CreateForm(TForm::StaticClass(), wrong), EInvalidOperation);
    EXPECT_EQ(wrong, nullptr);
    Free(second);
    Free(main);
    // Freeing the main form also clears the application's reference to it.
    EXPECT_EQ(Application->GetMainForm(), nullptr);
}

TEST_F(Forms, AFailedLayoutFreesTheFormAndClearsTheReference) {
    // The unknown property makes reading fail after the form object has already been constructed.
    TFormResources resources("TITEMSDIALOG", "object ItemsDialog: TItemsDialog\n  NoSuchProperty = 1\nend\n");
    // Taken before the attempt, so the last check can show that the half-made form no longer
    // belongs to Application.
    const int owned = Application->ComponentCount();
    TItemsDialog* dialog = nullptr;
    EXPECT_THROW(Application->CreateForm(dialog), EReadError);
    EXPECT_EQ(dialog, nullptr);
    EXPECT_EQ(Application->GetMainForm(), nullptr);
    EXPECT_EQ(Application->ComponentCount(), owned);
}

TEST_F(Forms, AFormReadVisibleShowsOnceItsComponentsAreLoaded) {
    TForm form(nullptr);
    form.SetOnShow(TNotifyEvent(&Log, &TFormLog::Show));
    // Reads into the existing form, which takes its name from the text; hence "Show(Shown)" in the
    // log. Visible is set during reading, but OnShow waits for the message loop, when the edit
    // exists and can take the focus.
    ReadComponentFromText("object Shown: TForm\n  Visible = True\n  object E: TEdit\n  end\nend\n", &form);
    EXPECT_TRUE(form.GetVisible());
    EXPECT_EQ(Log.CountOf("Show"), 0);
    Application->ProcessMessages();
    EXPECT_EQ(Log.Only("Show"), (std::vector<std::string>{"Show(Shown)"}));
    auto* edit = dynamic_cast<TEdit*>(form.FindComponent("E"));
    ASSERT_NE(edit, nullptr);
    EXPECT_TRUE(edit->Focused());
}

TEST_F(Forms, PeersFollowTheModalState) {
    // Declared outside the inner block so that the dialog and its peers are gone before the widget
    // set is removed and destroyed.
    headless::THeadlessWidgetSet widgetSet;
    SetWidgetSet(&widgetSet);
    {
        TDialog d;
        d.Form->SetBorderStyle(bsDialog);
        RunModal(*d.Form, [&](TCustomForm& f) {
            auto* peer = headless::PeerOf(f);
            ASSERT_NE(peer, nullptr);
            EXPECT_EQ(peer->Kind(), "Form");
            EXPECT_TRUE(peer->Visible);
            EXPECT_EQ(peer->ModalDepth, 1);
            EXPECT_EQ(peer->FormBorderStyle, bsDialog);
            ASSERT_NE(headless::PeerOf(*d.Cancel), nullptr); // the tree has its peers
            EXPECT_EQ(headless::PeerOf(*d.Cancel)->Text, "Cancel");
            input::CloseWindow(f);
        });
        // Ending the modal state hides the peer but keeps it, so it can be examined after
        // ShowModal has returned.
        auto* peer = headless::PeerOf(*d.Form);
        EXPECT_FALSE(peer->Visible);
        EXPECT_EQ(peer->ModalDepth, 0);
        // A change of style reaches the existing peer at once, even while the form is hidden.
        d.Form->SetBorderStyle(bsSizeable);
        EXPECT_EQ(peer->FormBorderStyle, bsSizeable);
    }
    SetWidgetSet(nullptr);
}

} // namespace forms_test
