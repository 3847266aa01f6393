/*
 * Checks how the kind of a TBitBtn governs its caption, modal result and default and cancel flags.
 * Setting a kind writes these values; changing the modal result or a flag afterwards turns the
 * kind into bkCustom, while a new caption does not. The same link decides what a form file stores
 * and how a stored caption survives the reading of the kind. The last test follows a click through
 * to the form, which takes the modal result or, for bkClose, is closed.
 */
#include "ControlsTestSupport.h"

#include <vcl/Buttons.h>
#include <vcl/Filer.h>
#include <vcl/Forms.h>
#include <vcl/Input.h>

#include <memory>

namespace buttons_test {

using namespace vcl;
using controls_test::TEventLog;

TEST(BitBtn, EachKindIsItsStandardButton) {
    struct TCase {
        TBitBtnKind Kind;
        const char* Caption;
        TModalResult Result;
        bool Default;
        bool Cancel;
    };
    const TCase cases[] = {
        {bkOK, "OK", mrOk, true, false},
        {bkCancel, "Cancel", mrCancel, false, true},
        {bkHelp, "&Help", mrNone, false, false},
        {bkYes, "&Yes", mrYes, true, false},
        {bkNo, "&No", mrNo, false, true},
        {bkClose, "&Close", mrNone, false, false},
        {bkAbort, "Abort", mrAbort, false, false},
        {bkRetry, "&Retry", mrRetry, false, false},
        {bkIgnore, "&Ignore", mrIgnore, false, false},
        {bkAll, "&All", mrAll, false, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(GetEnumName(TypeInfoOf<TBitBtnKind>(), c.Kind));
        // A new button for each case, so that no value left by the previous kind can make a check
        // pass.
        TBitBtn button(nullptr);
        button.SetKind(c.Kind);
        EXPECT_EQ(button.GetKind(), c.Kind);
        EXPECT_EQ(button.GetCaption(), c.Caption);
        EXPECT_EQ(button.GetModalResult(), c.Result);
        EXPECT_EQ(button.GetDefault(), c.Default);
        EXPECT_EQ(button.GetCancel(), c.Cancel);
    }
    // A button that was never given a kind is custom, and a value outside the enumeration is
    // refused with an exception.
    TBitBtn button(nullptr);
    EXPECT_EQ(button.GetKind(), bkCustom);
    EXPECT_THROW(button.SetKind(static_cast<TBitBtnKind>(42)), EPropertyError);
}

TEST(BitBtn, AButtonThatLeavesItsKindsValuesBecomesCustom) {
    TBitBtn button(nullptr);
    button.SetKind(bkCancel);
    button.SetCaption("Stop"); // the caption does not count
    EXPECT_EQ(button.GetKind(), bkCancel);
    // mrAbort is not the result that belongs to bkCancel, so the kind no longer describes the
    // button.
    button.SetModalResult(mrAbort);
    EXPECT_EQ(button.GetKind(), bkCustom);
    // Choosing the kind again restores its values, the caption included.
    button.SetKind(bkCancel);
    EXPECT_EQ(button.GetModalResult(), mrCancel);
    EXPECT_EQ(button.GetCaption(), "Cancel");
    button.SetCancel(false);
    EXPECT_EQ(button.GetKind(), bkCustom);
    // bkCustom changes nothing but the kind.
    button.SetKind(bkOK);
    // Caption and default flag stay as bkOK left them, so a custom button can start from a
    // standard one.
    button.SetKind(bkCustom);
    EXPECT_EQ(button.GetCaption(), "OK");
    EXPECT_TRUE(button.GetDefault());
}

TEST(BitBtn, FormFilesStoreTheKindAndOnlyWhatDiffersFromIt) {
    TBitBtn button(nullptr);
    button.SetName("BitBtn1");
    button.SetKind(bkCancel);
    const AnsiString text = WriteComponentToText(&button);
    EXPECT_NE(text.find("Kind = bkCancel"), std::string::npos);
    // These are plain substring searches. "Cancel =" carries its equals sign because "Cancel"
    // alone would be found in the stored line "Kind = bkCancel".
    for (const char* absent : {"Caption", "Cancel =", "ModalResult", "Default", "NumGlyphs"}) {
        SCOPED_TRACE(absent);
        EXPECT_EQ(text.find(absent), std::string::npos);
    }

    // Reading the kind alone gives the standard button; a caption stored before it stays.
    TBitBtn plain(nullptr);
    ReadComponentFromText("object B: TBitBtn\n  Kind = bkCancel\nend\n", &plain);
    EXPECT_EQ(plain.GetCaption(), "Cancel");
    EXPECT_TRUE(plain.GetCancel());
    EXPECT_EQ(plain.GetModalResult(), mrCancel);
    TBitBtn captioned(nullptr);
    // The caption is read before the kind, so applying the kind while reading must not overwrite
    // it. SetKind called from code does replace the caption, as the previous test shows.
    ReadComponentFromText("object B: TBitBtn\n  Caption = 'Close it'\n  Kind = bkCancel\nend\n", &captioned);
    EXPECT_EQ(captioned.GetCaption(), "Close it");
    EXPECT_EQ(captioned.GetKind(), bkCancel);
    EXPECT_NE(WriteComponentToText(&captioned).find("Caption = 'Close it'"), std::string::npos);

    // A custom button stores what makes it so.
    captioned.SetModalResult(mrRetry);
    const AnsiString custom = WriteComponentToText(&captioned);
    EXPECT_NE(custom.find("Cancel = True"), std::string::npos);
    EXPECT_NE(custom.find("ModalResult = 4"), std::string::npos);
    EXPECT_EQ(custom.find("Kind"), std::string::npos);
}

TEST(BitBtn, ClickGivesTheFormTheModalResultAndCloseKindClosesIt) {
    // Declared before the form and the buttons, so it is destroyed after them and their handlers
    // never point to a log that is gone.
    TEventLog log;
    TForm form(nullptr);
    TBitBtn cancel(&form);
    cancel.SetName("Cancel1");
    cancel.SetParent(&form);
    cancel.SetKind(bkCancel);
    cancel.SetOnClick(TNotifyEvent(&log, &TEventLog::Click));
    form.Show();
    input::Click(cancel);
    EXPECT_EQ(form.GetModalResult(), mrCancel);
    EXPECT_EQ(log.Events, (std::vector<std::string>{"Click(Cancel1)"}));

    TBitBtn close(&form);
    close.SetName("Close1");
    close.SetParent(&form);
    close.SetKind(bkClose);
    close.SetOnClick(TNotifyEvent(&log, &TEventLog::Click));
    // The count below stays at the one click of the cancel button: the handler of this button is
    // set but not called.
    input::Click(close);
    EXPECT_FALSE(form.GetVisible());
    EXPECT_EQ(log.CountOf("Click"), 1); // closing replaces OnClick

    // Without a form, a close button clicks like any button.
    TBitBtn alone(nullptr);
    alone.SetName("Alone");
    alone.SetKind(bkClose);
    alone.SetOnClick(TNotifyEvent(&log, &TEventLog::Click));
    input::Click(alone);
    EXPECT_EQ(log.CountOf("Click"), 2);
}

} // namespace buttons_test
