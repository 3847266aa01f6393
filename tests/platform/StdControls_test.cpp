// The standard controls beyond the first set: their published lists, behaviour, form files and
// headless peers.
#include "ControlsTestSupport.h"
#include "CorpusForms.h"

#include <headless/HeadlessWidgetSet.h>
#include <vcl/ActnList.h>
#include <vcl/Buttons.h>
#include <vcl/Dialogs.h>
#include <vcl/ExtCtrls.h>
#include <vcl/ImgList.h>
#include <vcl/Input.h>
#include <vcl/Menus.h>

namespace stdcontrols_test {

using namespace vcl;
using controls_test::TEventLog;
using corpus_forms::CorpusFileWith;
using corpus_forms::ReadCorpusForm;
using corpus_forms::ReadForm;

// "Name" or "Name=default" for each published property after those of the base class, and "(N)" for
// one that is never stored.
std::string Published(PTypeInfo type, PTypeInfo base) {
    // The first call, with no buffer, only returns the number of properties, which sizes the list
    // that the second call fills.
    const int n = GetPropList(type, tkAny, nullptr);
    std::vector<PPropInfo> list(static_cast<std::size_t>(n));
    GetPropList(type, tkAny, list.data());
    // Skipping by count relies on a class's list beginning with the entries of its base, in the
    // same order. A class that adds nothing gives an empty string, as TSaveDialog does against
    // TOpenDialog.
    const auto skip = static_cast<std::size_t>(GetPropList(base, tkAny, nullptr));
    std::string out;
    for (std::size_t i = skip; i < list.size(); ++i) {
        if (!out.empty()) out += " ";
        out += list[i]->Name.Str();
        // Defaults appear as their ordinal values, so an enumeration, a set or a colour shows as a
        // plain number. A name without "=" has no declared default, such as Caption, which differs
        // from a default of 0.
        if (list[i]->Default != NoDefault) out += "=" + std::to_string(list[i]->Default);
        if (list[i]->Stored == TStoredRule::Never) out += "(N)";
    }
    return out;
}

// The strings are compared whole, so adding, moving or renaming a published property, or changing
// its default, fails here until the expected text follows.
TEST(StdControlsPublished, EachClassPublishesItsListInOrderWithItsDefaults) {
    const PTypeInfo control = TControl::StaticClassInfo(), win = TWinControl::StaticClassInfo();
    const PTypeInfo component = TComponent::StaticClassInfo();
    // Base decides where the expected text starts: TWinControl for windowed controls, TControl for
    // graphic ones and TComponent for those with no visual base. Properties up to and including
    // the base stay out of the text.
    const struct {
        PTypeInfo Type, Base;
        const char* Expected;
    } cases[] = {
        {TMainMenu::StaticClassInfo(), component, "AutoMerge=0 Images OnChange"},
        {TPopupMenu::StaticClassInfo(), component, "Alignment=0 AutoPopup=1 Images OnChange OnPopup"},
        {TMenuItem::StaticClassInfo(), component,
         "Action AutoCheck=0 Bitmap Break=0 Caption Checked=0 Default=0 Enabled=1 GroupIndex=0 HelpContext=0 "
         "Hint "
         "ImageIndex=-1 ImageName RadioItem=0 ShortCut=0 Visible=1 OnClick"},
        {TAction::StaticClassInfo(), component,
         "Category AutoCheck=0 Caption Checked=0 Enabled=1 GroupIndex=0 HelpContext=0 HelpKeyword HelpType=0 "
         "Hint "
         "ImageIndex=-1 ImageName ShortCut=0 Visible=1 OnExecute OnHint OnUpdate"},
        {TActionList::StaticClassInfo(), component, "Images OnChange OnExecute OnUpdate"},
        {TImageList::StaticClassInfo(), component,
         "AllocBy=4 BlendColor=536870911 BkColor=536870911 DrawingStyle=2 Height=16 ImageType=0 Masked=1 "
         "ShareImages=0 Width=16 OnChange"},
        {TGroupBox::StaticClassInfo(), win,
         "Align=0 Caption Color=-2147483643 Ctl3D DragCursor=-12 DragMode=0 Enabled=1 Font ParentColor=1 "
         "ParentCtl3D=1 ParentFont=1 ParentShowHint=1 PopupMenu ShowHint TabOrder=-1 TabStop=0 Visible=1 "
         "OnClick "
         "OnDblClick OnDragDrop OnDragOver OnEndDrag OnEnter OnExit OnMouseDown OnMouseMove OnMouseUp "
         "OnStartDrag"},
        {TRadioButton::StaticClassInfo(), win,
         "Action Alignment=1 Caption Checked=0 Color=-2147483643 Ctl3D DragCursor=-12 DragMode=0 Enabled=1 "
         "Font "
         "ParentColor=1 ParentCtl3D=1 ParentFont=1 ParentShowHint=1 PopupMenu ShowHint TabOrder=-1 TabStop=0 "
         "Visible=1 OnClick OnDblClick OnDragDrop OnDragOver OnEndDrag OnEnter OnExit OnKeyDown OnKeyPress "
         "OnKeyUp "
         "OnMouseDown OnMouseMove OnMouseUp OnStartDrag"},
        {TScrollBar::StaticClassInfo(), win,
         "Align=0 Ctl3D DragCursor=-12 DragMode=0 Enabled=1 Kind=0 LargeChange=1 Max=100 Min=0 PageSize=0 "
         "ParentCtl3D=1 ParentShowHint=1 PopupMenu Position=0 ShowHint SmallChange=1 TabOrder=-1 TabStop=1 "
         "Visible=1 OnChange OnDragDrop OnDragOver OnEndDrag OnEnter OnExit OnKeyDown OnKeyPress OnKeyUp "
         "OnScroll "
         "OnStartDrag"},
        {TBevel::StaticClassInfo(), control, "Align=0 ParentShowHint=1 Shape=0 ShowHint Style=0 Visible=1"},
        {TShape::StaticClassInfo(), control,
         "Align=0 Brush DragCursor=-12 DragMode=0 Enabled=1 ParentShowHint=1 Pen Shape=0 ShowHint Visible=1 "
         "OnDragDrop OnDragOver OnEndDrag OnMouseDown OnMouseMove OnMouseUp OnStartDrag"},
        {TImage::StaticClassInfo(), control,
         "Align=0 AutoSize=0 Center=0 DragCursor=-12 DragMode=0 Enabled=1 IncrementalDisplay=0 "
         "ParentShowHint=1 "
         "Picture PopupMenu Proportional=0 ShowHint Stretch=0 Transparent=0 Visible=1 OnClick OnDblClick "
         "OnDragDrop OnDragOver OnEndDrag OnMouseDown OnMouseMove OnMouseUp OnStartDrag"},
        {TSplitter::StaticClassInfo(), control,
         "Align=3 AutoSnap=1 Beveled=0 Color=-2147483643 MinSize=30 ParentColor=1 ResizeStyle=3 Visible=1 "
         "OnCanResize OnMoved"},
        {TSpeedButton::StaticClassInfo(), control,
         "Action AllowAllUp=0 Caption Down=0 Enabled=1 Flat=0 Font Glyph GroupIndex=0 ImageIndex=-1 "
         "ImageName "
         "Images Layout=0 Margin=-1 NumGlyphs=1 ParentFont=1 ParentShowHint=1 PopupMenu ShowHint Spacing=4 "
         "Transparent=1 Visible=1 OnClick OnDblClick OnMouseDown OnMouseMove OnMouseUp"},
        {TOpenDialog::StaticClassInfo(), component,
         "Ctl3D=1 HelpContext=0 OnClose OnShow DefaultExt FileName Filter FilterIndex=1 InitialDir "
         "Options=524292 "
         "Title"},
        {TSaveDialog::StaticClassInfo(), TOpenDialog::StaticClassInfo(), ""},
    };
    // The trace puts the class name into a failure message, since the rows share one assertion.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Type->Name.Str());
        EXPECT_EQ(Published(c.Type, c.Base), c.Expected);
    }
    // The memo and the labeled edit: the edit's set, with the memo's lines in place of the text.
    EXPECT_EQ(Published(TMemo::StaticClassInfo(), win).find("Text"), std::string::npos);
    // Only fragments are checked from here on. A fragment with several names still fixes their
    // order and that nothing stands between them.
    EXPECT_NE(Published(TMemo::StaticClassInfo(), win).find("Lines MaxLength=0 OEMConvert=0"),
              std::string::npos);
    EXPECT_NE(Published(TMemo::StaticClassInfo(), win).find("WantReturns=1 WantTabs=0 WordWrap=1 OnChange"),
              std::string::npos);
    EXPECT_NE(Published(TLabeledEdit::StaticClassInfo(), win).find("EditLabel Enabled=1"), std::string::npos);
    EXPECT_NE(Published(TLabeledEdit::StaticClassInfo(), win).find("LabelPosition=0 LabelSpacing=3"),
              std::string::npos);
    // The first 30 characters end two letters into the fifth name. They show that Left and Top are
    // marked as never stored while Width and Height are not, which is why a written label has a
    // size but no position.
    EXPECT_EQ(Published(TBoundLabel::StaticClassInfo(), component).substr(0, 30),
              "Left(N) Top(N) Width Height Cu");
}

// Form files name classes as text, so a class that compiles but is not registered could not be
// created from a file. FindClass returns null for such a name.
TEST(StdControlsRegistry, TheReaderFindsEveryClass) {
    for (const char* name :
         {"TMainMenu", "TMenuItem", "TPopupMenu", "TActionList", "TAction", "TImageList", "TGroupBox",
          "TRadioButton", "TMemo", "TScrollBar", "TBevel", "TShape", "TImage", "TSplitter", "TLabeledEdit",
          "TScrollBox", "TSpeedButton", "TOpenDialog", "TSaveDialog"}) {
        SCOPED_TRACE(name);
        EXPECT_NE(FindClass(name), nullptr);
    }
}

// ---------------------------------------------------------------------------------------------------
// Behaviour

class Shown : public ::testing::Test {
protected:
    // The member initialisers run before this body, so Form is constructed while the previous
    // widget set is still current. Whatever the tests do afterwards runs against the headless one.
    Shown() { Previous = SetWidgetSet(&WS); }
    ~Shown() override {
        // The form has to go first, while WS is still the current set. Left to the member
        // destructors, it would die after the previous set was restored and also after Log, which
        // the controls' event handlers point to.
        Form.reset();
        SetWidgetSet(Previous);
    }
    // Creates a control that the form both owns and parents, so a test never deletes it. A control
    // that belongs inside another container is built by hand instead, because this helper always
    // uses the form as parent.
    template <class T>
    T* Make(const char* name) {
        auto* c = new T(Form.get());
        c->SetName(name);
        c->SetParent(Form.get());
        return c;
    }
    // Processing the messages lets work queued by showing the form finish before a test looks at
    // peers or sends input. Tests therefore call this before they ask for a peer.
    void Show() {
        Form->Show();
        Application->ProcessMessages();
    }
    // Declared before Form so that it is constructed earlier and destroyed later than the form
    // that uses it.
    headless::THeadlessWidgetSet WS;
    TWidgetSet* Previous = nullptr;
    // The form has no owner, so this pointer is the only thing that frees it, and with it the
    // controls made for it.
    std::unique_ptr<TForm> Form = std::make_unique<TForm>(nullptr);
    TEventLog Log;
};

TEST_F(Shown, RadioButtonsOfOneParentExcludeEachOtherAndReportTheCheck) {
    auto* a = Make<TRadioButton>("A");
    auto* b = Make<TRadioButton>("B");
    auto* box = Make<TGroupBox>("Box");
    // Owned by the form like the others but parented to the group box. This shows that radio
    // buttons are grouped by parent and not by owner.
    auto* c = new TRadioButton(Form.get());
    c->SetName("C");
    c->SetParent(box);
    for (TRadioButton* r : {a, b, c}) r->SetOnClick(TNotifyEvent(&Log, &TEventLog::Click));
    Show();
    // Setting the check from code reports OnClick just as a click does, which is where the first
    // two log entries come from.
    a->SetChecked(true);
    c->SetChecked(true); // another parent
    input::Click(*b);
    // A loses its check without an event of its own, so the log below holds a single Click(A),
    // from when it was checked.
    EXPECT_FALSE(a->GetChecked());
    EXPECT_TRUE(b->GetChecked());
    EXPECT_TRUE(c->GetChecked());
    input::Click(*b); // already checked: no change, no report
    EXPECT_EQ(Log.Events, (std::vector<std::string>{"Click(A)", "Click(C)", "Click(B)"}));
    // The peers are checked as well as the controls: A's peer has to learn that it was unchecked
    // even though only B was clicked.
    auto* peer = headless::PeerAs<headless::THeadlessPeer>(*a);
    ASSERT_NE(peer, nullptr);
    EXPECT_EQ(peer->Kind(), "RadioButton");
    EXPECT_EQ(peer->Checked, false);
    EXPECT_EQ(headless::PeerAs<headless::THeadlessPeer>(*b)->Checked, true);
    EXPECT_EQ(headless::PeerOf(*box)->Kind(), "GroupBox");
}

// Read from a file, the radio buttons of a parent settle once all are read: the last one checked stays
// checked, also against one the form had before, and one in another parent keeps its own.
TEST_F(Shown, RadioButtonsReadFromAFileSettleOnTheLastChecked) {
    // Checked before the read, so the form already has a checked button when the file brings two
    // more for the same parent.
    auto* before = Make<TRadioButton>("Before");
    before->SetChecked(true);
    Form->SetName("F");
    // The text is read into the existing form, so A, B and C become siblings of Before, while D
    // sits in Box and competes with none of them.
    ReadComponentFromText("object F: TForm\n"
                          "  object A: TRadioButton\n    Checked = True\n  end\n"
                          "  object B: TRadioButton\n    Checked = True\n  end\n"
                          "  object C: TRadioButton\n  end\n"
                          "  object Box: TGroupBox\n"
                          "    object D: TRadioButton\n      Checked = True\n    end\n"
                          "  end\n"
                          "end\n",
                          Form.get());
    // D is found through the form too, because the form owns what is read into it at any depth.
    // The result is used without a null check, so the name has to exist.
    auto checked = [&](const char* name) {
        return static_cast<TRadioButton*>(Form->FindComponent(name))->GetChecked();
    };
    EXPECT_FALSE(checked("Before"));
    EXPECT_FALSE(checked("A"));
    EXPECT_TRUE(checked("B"));
    EXPECT_FALSE(checked("C"));
    EXPECT_TRUE(checked("D"));
    // Afterwards a check unchecks the others at once, as ever.
    static_cast<TRadioButton*>(Form->FindComponent("A"))->SetChecked(true);
    EXPECT_FALSE(checked("B"));
    EXPECT_TRUE(checked("D"));
}

// Follows one text through three views: the Lines list, the Text property and the peer's copy. A
// change made through any route has to show in the others.
TEST_F(Shown, AMemosLinesAndTextFollowEachOtherAndTypingBreaksLines) {
    auto* memo = Make<TMemo>("Memo1");
    memo->SetOnChange(TNotifyEvent(&Log, &TEventLog::Change));
    Show();
    memo->GetLines()->SetCommaText("one,two");
    EXPECT_EQ(memo->GetText(), "one\r\ntwo");
    auto* peer = headless::PeerOf(*memo);
    ASSERT_NE(peer, nullptr);
    EXPECT_EQ(peer->Kind(), "Memo");
    EXPECT_EQ(peer->Text, "one\r\ntwo");
    // Position 3 is right after "one" and before its line break. Return then opens an empty line
    // between the two, and the typed "x" lands on it, giving one, x, two.
    memo->SetSelStart(3);
    input::PressKey(*memo, VK_RETURN);
    input::TypeText(*memo, "x");
    EXPECT_EQ(memo->GetLines()->GetCommaText(), "one,x,two");
    // Without WantReturns the key no longer belongs to the memo, so the line count stays at 3 and
    // no change is reported.
    memo->SetWantReturns(false);
    input::PressKey(*memo, VK_RETURN);
    EXPECT_EQ(memo->GetLines()->Count(), 3);
    // A trailing line break counts as the start of another, empty line, so this text gives 2 lines
    // and not 1.
    memo->SetText("a\r\n");
    EXPECT_EQ(memo->GetLines()->Count(), 2);
    // The four changes are the assignment of both lines at once, the Return, the typed "x" and
    // SetText. The ignored Return adds none.
    EXPECT_EQ(Log.CountOf("Change"), 4);
}

// The page size takes part in the range: with Max 100 and a page of 10 the highest position is 100
// - 10 + 1 = 91, so the thumb's page ends exactly at Max.
TEST_F(Shown, AScrollBarKeepsItsPositionInItsRangeAndReportsMoves) {
    auto* bar = Make<TScrollBar>("Bar");
    // OnChange is wired to the log's Click method, so the "Click" entries counted below are
    // position changes.
    bar->SetOnChange(TNotifyEvent(&Log, &TEventLog::Click));
    bar->SetPageSize(10);
    bar->SetLargeChange(25);
    Show();
    // The steps build on each other, each starting where the one before ended: 0 + 1 = 1, then 1 +
    // 25 = 26, then the end at 91. Reordering them changes the expected values. To matters for
    // scTrack, which jumps straight to 40.
    const struct {
        TScrollCode Code;
        Integer To;
        Integer Expected;
    } steps[] = {{scLineDown, 0, 1}, {scPageDown, 0, 26}, {scBottom, 0, 91}, {scLineDown, 0, 91},
                 {scTrack, 40, 40},  {scTop, 0, 0},       {scLineUp, 0, 0}};
    for (const auto& s : steps) {
        SCOPED_TRACE(static_cast<int>(s.Code));
        input::Scroll(*bar, s.Code, s.To);
        EXPECT_EQ(bar->GetPosition(), s.Expected);
    }
    // Seven steps give five reports, because the line down at 91 and the line up at 0 do not move
    // the bar.
    EXPECT_EQ(Log.CountOf("Click"), 5);
    // A minimum above the current maximum of 100 is refused with an exception instead of being
    // clamped or moving the maximum.
    EXPECT_THROW(bar->SetMin(200), EInvalidOperation);
    bar->SetKind(sbVertical);
    EXPECT_EQ(bar->GetWidth(), 17);
}

TEST_F(Shown, SpeedButtonsOfAGroupKeepOneDown) {
    auto* a = Make<TSpeedButton>("A");
    auto* b = Make<TSpeedButton>("B");
    auto* loose = Make<TSpeedButton>("Loose");
    // A shared nonzero GroupIndex makes the two a group. Loose keeps the default 0 and so has no
    // down state to hold.
    for (TSpeedButton* x : {a, b}) x->SetGroupIndex(1);
    Show();
    input::Click(*a);
    EXPECT_TRUE(a->GetDown());
    input::Click(*b);
    EXPECT_FALSE(a->GetDown());
    EXPECT_TRUE(b->GetDown());
    input::Click(*b); // the last one down stays down
    EXPECT_TRUE(b->GetDown());
    a->SetAllowAllUp(true); // for the whole group
    input::Click(*b);
    EXPECT_FALSE(b->GetDown());
    loose->SetDown(true); // no group: stays up
    EXPECT_FALSE(loose->GetDown());
    EXPECT_EQ(headless::PeerOf(*a)->Kind(), "SpeedButton");
}

// The splitter has no explicit link to a panel. It finds the control to size from its own
// alignment and position, so the setup order and the coordinates matter here.
TEST_F(Shown, ASplitterSizesTheControlBeforeItNoSmallerThanMinSize) {
    auto* left = Make<TPanel>("Left");
    left->SetAlign(alLeft);
    left->SetWidth(100);
    auto* split = Make<TSplitter>("Split");
    // The splitter is left aligned by default. A Left beyond the panel's right edge at 100 places
    // it after the panel, and alignment then moves it up against that edge.
    split->SetLeft(150);
    auto* right = Make<TPanel>("Right");
    right->SetAlign(alClient);
    Show();
    ASSERT_EQ(split->SizedControl(), left);
    // Dragging by 40 takes the panel from 100 to 140, and the splitter follows to the panel's new
    // edge.
    input::DragSplitter(*split, 40);
    EXPECT_EQ(left->GetWidth(), 140);
    EXPECT_EQ(split->GetLeft(), 140);
    // 140 - 500 would be negative, so the panel stops at the splitter's default MinSize of 30.
    input::DragSplitter(*split, -500);
    EXPECT_EQ(left->GetWidth(), 30);
}

TEST_F(Shown, ALabeledEditsLabelStaysBesideItInItsParent) {
    auto* edit = Make<TLabeledEdit>("Edit1");
    edit->SetBounds(50, 40, 100, 21);
    TBoundLabel* label = edit->GetEditLabel();
    label->SetCaption("Name");
    label->SetWidth(30);
    label->SetHeight(13);
    // The label's parent is the edit's parent and not the edit, so the bounds below are in the
    // form's coordinates.
    EXPECT_EQ(label->GetParent(), Form.get());
    // Above the edit by default: the left edges match, and the top is 40 - 13 - 3 = 24, from the
    // edit's top, the label's height and the default spacing of 3.
    EXPECT_EQ(label->GetBoundsRect(), Bounds(50, 24, 30, 13));
    edit->SetLabelPosition(lpLeft);
    // On the left side the label starts at 50 - 30 - 3 = 17 and is centred on the edit's height:
    // 40 + (21 - 13) / 2 = 44.
    EXPECT_EQ(label->GetBoundsRect(), Bounds(17, 44, 30, 13));
    // Hiding the edit hides its label. The label still gets a peer when the form is shown, as the
    // last check confirms.
    edit->SetVisible(false);
    EXPECT_FALSE(label->GetVisible());
    Show();
    EXPECT_EQ(headless::PeerOf(*label)->Kind(), "Label");
}

// The changes come after Show, so they have to travel to peers that already exist. The splitter is
// left untouched, and its last entry comes from when its peer was set up.
TEST_F(Shown, GraphicControlsTellTheirPeersWhatToDraw) {
    auto* bevel = Make<TBevel>("Bevel1");
    auto* shape = Make<TShape>("Shape1");
    auto* image = Make<TImage>("Image1");
    auto* bar = Make<TScrollBar>("Bar1");
    auto* split = Make<TSplitter>("Split1");
    Show();
    bevel->SetShape(bsTopLine);
    shape->GetBrush()->SetColor(clRed);
    shape->GetPen()->SetStyle(psClear);
    TRasterImage pixels;
    pixels.Width = 3;
    pixels.Height = 2;
    // One value per pixel, 3 x 2 = 6, each opaque black with the alpha in the top byte.
    pixels.Pixels.assign(6, 0xFF000000u);
    TBitmap bitmap;
    bitmap.SetImage(pixels);
    image->GetPicture()->SetGraphic(&bitmap);
    // A new maximum sends the position again after the range, so the bar's last entry is
    // Position=0. The range itself is checked separately at the end.
    bar->SetMax(50);
    const struct {
        TControl* Control;
        const char* Kind;
        const char* LastEntry;
    } cases[] = {
        {bevel, "Bevel", "Shape=2,0"},    {shape, "Shape", "Shape=0 pen clNone/1 brush clRed"},
        {image, "Image", "Picture=3x2"},  {bar, "ScrollBar", "Position=0"},
        {split, "Splitter", "Beveled=0"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Kind);
        headless::THeadlessPeer* peer = headless::PeerOf(*c.Control);
        ASSERT_NE(peer, nullptr);
        EXPECT_EQ(peer->Kind(), c.Kind);
        // Only the newest entry is compared, so a peer call added after the expected one changes
        // the result even when the drawing is the same.
        EXPECT_EQ(peer->Log.back(), c.LastEntry);
    }
    EXPECT_EQ(headless::PeerOf(*bar)->RangeMax, 50);
}

TEST(FileDialogs, ExecuteGoesThroughTheModalHookThatAnswersIt) {
    TSaveDialog dialog(nullptr);
    dialog.SetFilter("Text files|*.txt;*.log|All|*.*");
    // With no modal hook set, Execute does not wait for an answer but returns false, as if
    // cancelled.
    EXPECT_FALSE(dialog.Execute()); // nobody to answer
    int shown = 0;
    // The hook stands in for the user. It gets the dialog while it is showing, fills in a name and
    // closes it, accepting the first time and cancelling the second, and Execute returns that
    // answer.
    Application->SetModalHook([&](TComponent* c) {
        ++shown;
        auto* d = dynamic_cast<TOpenDialog*>(c);
        ASSERT_NE(d, nullptr);
        EXPECT_TRUE(d->IsShowing());
        d->SetFileName("notes.txt");
        d->Close(shown == 1);
    });
    EXPECT_TRUE(dialog.Execute());
    EXPECT_EQ(dialog.GetFiles()->GetCommaText(), "notes.txt");
    EXPECT_FALSE(dialog.Execute());
    // The lambda holds a reference to the local counter, while the Application object outlives
    // this test. A hook left in place would refer to a dead variable.
    Application->SetModalHook(nullptr);
    EXPECT_EQ(shown, 2);
    // Close is only valid while the dialog is showing. Here both Execute calls have already ended.
    EXPECT_THROW(dialog.Close(true), EInvalidOperation);
    // The filter text alternates descriptions and patterns, so four parts make two entries. A
    // semicolon separates patterns within one entry and does not split it.
    const auto filters = ParseFilter(dialog.GetFilter());
    ASSERT_EQ(filters.size(), 2u);
    EXPECT_EQ(filters[0].Description, "Text files");
    EXPECT_EQ(filters[0].Patterns, "*.txt;*.log");
}

// Each row damages the data at a different place. The error has to carry the property path, the
// file, the line and the reason, so that a user can find the spot in a large form.
TEST(Pictures, DamagedDataNameTheFileLinePropertyAndWhatIsWrong) {
    const struct {
        const char* Property;
        const char* Data;
        const char* Reason;
    } cases[] = {
        {"Picture.Data", "07544269746D6170020000005858", "TBitmap data: not a bitmap file"},
        {"Picture.Data", "07544269746D617012000000424D00000000000000000000000028000000",
         "lies beyond the end"},
        {"Picture.Data", "0954506E67496D61676589504E470D0A1A0A00", "lies beyond the end"},
        {"Picture.Data", "20544269", "class name lies beyond the end"},
        {"Glyph.Data", "0400000058585858", "bitmap data: not a bitmap file"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Data);
        // The property decides the class to build, since Glyph belongs to the speed button and
        // Picture to the image. The object is called Image1 in both cases, which keeps the
        // expected path uniform.
        const bool glyph = std::string_view(c.Property) == "Glyph.Data";
        const std::string text = std::string("object F: TForm\n  object Image1: ") +
                                 (glyph ? "TSpeedButton" : "TImage") + "\n    " + c.Property + " = {" +
                                 c.Data + "}\n  end\nend\n";
        TForm form(nullptr);
        TReadOptions options;
        options.FileName = "Broken.dfm";
        TReader reader(options);
        try {
            reader.ReadRootComponent(text, &form);
            // Reached only when the damaged data was accepted. Any exception type other than
            // EReadError leaves the loop and fails the test as well.
            ADD_FAILURE() << "read without an error";
        } catch (const EReadError& e) {
            const std::string m = e.Message();
            EXPECT_NE(m.find(std::string("Image1.") + c.Property), std::string::npos) << m;
            EXPECT_NE(m.find("Broken.dfm, line 3"), std::string::npos) << m;
            EXPECT_NE(m.find(c.Reason), std::string::npos) << m;
        }
        EXPECT_EQ(form.ComponentCount(), 0); // the failed read freed what it made
    }
    // Pixels that a header claims beyond any picture a form holds are refused before they are allocated.
    TBitmap huge;
    // 54 bytes are a bitmap's two headers, 14 + 40, with no pixels behind them. The expected "too
    // large" therefore means that the size check comes before the check that the data are there.
    RawByteString header(54, '\0');
    header[0] = 'B';
    header[1] = 'M';
    header[14] = 40;
    // Width and height are little endian, and their two low bytes are set to 7F: 0x7F7F = 32639.
    // That makes over a billion pixels, about 3 GB at 24 bits each.
    header[18] = header[19] = header[22] = header[23] = '\x7F'; // 32639 x 32639
    header[28] = 24;
    try {
        huge.LoadFromBytes(header, "huge.bmp");
        ADD_FAILURE() << "loaded";
    } catch (const EInvalidGraphic& e) {
        EXPECT_NE(e.Message().find("too large"), std::string::npos) << e.Message();
    }
    // A refused load leaves the bitmap empty, not half filled.
    EXPECT_TRUE(huge.Empty());
}

// A box whose file stores its client area (as files of the wider ecosystem do) has its children placed
// from inside the frame: their origin is there, aligned ones fill the client area, and the two sizes
// follow the box when it is written. Without them, or with sizes that are no frame, children are placed
// from the box's top left.
TEST(StdControlsFiles, AGroupBoxWithAClientAreaPlacesItsChildrenInsideTheFrame) {
    const std::string framed = R"(object Form1: TForm
  object Box: TGroupBox
    Left = 8
    Height = 105
    Top = 8
    Width = 220
    Caption = 'Options'
    ClientHeight = 87
    ClientWidth = 216
    object Check: TCheckBox
      Left = 6
      Height = 19
      Top = 0
      Width = 100
      Caption = 'first'
    end
    object Fill: TPanel
      Left = 0
      Height = 10
      Top = 40
      Width = 10
      Align = alBottom
    end
  end
end
)";
    auto r = ReadForm(framed);
    ASSERT_TRUE(r.Problems.empty()) << r.Problems.front().Message;
    auto* box = r.As<TGroupBox>("Box");
    ASSERT_TRUE(box->HasFileFrame());
    // The frame is the difference of the two sizes. 220 - 216 = 4 gives 2 on each side, and 105 -
    // 87 = 18 leaves 16 at the top once the bottom takes 2.
    EXPECT_EQ(box->ChildOrigin(), Point(2, 16));
    // Children keep the coordinates of the file, counted from the client area. The bottom aligned
    // panel gets the client width of 216 and ends at 87, not at the box's 105.
    EXPECT_EQ(r.As<TControl>("Check")->GetBoundsRect(), Bounds(6, 0, 100, 19));
    EXPECT_EQ(r.As<TControl>("Fill")->GetBoundsRect(), Bounds(0, 87 - 10, 216, 10));
    corpus_forms::ExpectStableRoundTrip(r);
    box->SetBounds(8, 8, 300, 200);
    // The frame stays 4 by 18 when the box grows, so the written client area is 300 - 4 = 296 wide
    // and 200 - 18 = 182 high.
    const std::string text = WriteComponentToText(r.Form.get());
    EXPECT_NE(text.find("ClientHeight = 182\n    ClientWidth = 296\n"), std::string::npos) << text;

    struct TCase {
        const char* What;
        const char* Sizes;
    };
    // In the third row the client height of 200 exceeds the box's 105, though its width would fit.
    // In the last the width would leave a frame of 220 - 100 = 120. Such sizes are ignored without
    // a reported problem.
    for (const TCase c :
         {TCase{"none", ""}, TCase{"only one", "    ClientHeight = 87\n"},
          TCase{"larger than the box", "    ClientHeight = 200\n    ClientWidth = 216\n"},
          TCase{"a frame wider than a frame", "    ClientHeight = 87\n    ClientWidth = 100\n"}}) {
        SCOPED_TRACE(c.What);
        auto plain = ReadForm(std::string("object Form1: TForm\n  object Box: TGroupBox\n    Height = 105\n"
                                          "    Width = 220\n") +
                              c.Sizes + "  end\nend\n");
        ASSERT_TRUE(plain.Problems.empty()) << plain.Problems.front().Message;
        EXPECT_FALSE(plain.As<TGroupBox>("Box")->HasFileFrame());
        EXPECT_EQ(plain.As<TGroupBox>("Box")->ChildOrigin(), Point(0, 0));
    }
}

// ---------------------------------------------------------------------------------------------------
// Corpus forms

using corpus_forms::BinaryOf;
using corpus_forms::ObjectInForm;
using corpus_forms::ReadCorpusFile;

TEST(StdControlsCorpus, GroupBoxesAndLabeledEditsReadWithTheirLabelsAndWriteBack) {
    // The form is found by a line it contains and not by a file name, so corpus files can be
    // renamed freely.
    auto r = ReadCorpusForm(CorpusFileWith({"object frmSmtpSettings: TfrmSmtpSettings"}));
    auto* group = r.As<TGroupBox>("grpSettings");
    auto* host = r.As<TLabeledEdit>("ledHost");
    ASSERT_NE(group, nullptr);
    ASSERT_NE(host, nullptr);
    EXPECT_EQ(host->GetParent(), group);
    TBoundLabel* label = host->GetEditLabel();
    EXPECT_EQ(label->GetCaption(), "Host (SMTP server)");
    EXPECT_EQ(label->GetParent(), group);
    // The label's position is worked out from its edit: the top is the edit's 169 less the label's
    // height of 13 and the spacing of 3, which is 153.
    EXPECT_EQ(label->GetBoundsRect(), Bounds(41, 169 - 13 - 3, 93, 13));
    EXPECT_EQ(label->GetFont()->GetName(), "MS Sans Serif");
    EXPECT_TRUE(r.ProblemsOf("frmSmtpSettings.ledHost.EditLabel").empty());
    const std::string text = WriteComponentToText(r.Form.get());
    EXPECT_NE(
        text.find(
            "      EditLabel.Width = 93\n      EditLabel.Height = 13\n      EditLabel.Caption = 'Host (SMTP "
            "server)'\n"),
        std::string::npos)
        << text;
    // The position is never stored because it follows from the edit, and the label is written as
    // properties of its edit, not as an object of its own.
    EXPECT_EQ(text.find("EditLabel.Left"), std::string::npos);
    EXPECT_EQ(text.find("object SubLabel"), std::string::npos);
    corpus_forms::ExpectStableRoundTrip(r);
}

TEST(StdControlsCorpus, MemosKeepTheirLines) {
    auto r = ReadCorpusForm(CorpusFileWith({"object Test1InfoMemo: TMemo"}));
    auto* memo = r.As<TMemo>("Test1InfoMemo");
    ASSERT_NE(memo, nullptr);
    ASSERT_GE(memo->GetLines()->Count(), 2);
    // The first line ends in a space that has to survive reading, since the sentence continues on
    // the next line.
    EXPECT_EQ(memo->GetLines()->Get(0),
              "A Weight with a mass m lies on a frictionless table and is connected to a spring with ");
    EXPECT_EQ(memo->GetLines()->Get(1), "constant k.");
    EXPECT_EQ(memo->GetText().substr(0, 20), "A Weight with a mass");
    corpus_forms::ExpectStableRoundTrip(r);
}

TEST(StdControlsCorpus, ImageListsOfBothLayoutsGiveTheirImagesAndWriteBackTheirBytes) {
    const struct {
        const char* File; // what the corpus file holds (CorpusFileWith)
        const char* Object;
        // A negative Count means that the expected number is taken from the stored header instead
        // of from this table.
        int Count;
        Integer Size;
    } cases[] = {
        {"object DBGrid1: TDBGrid", "ImageList1", -1, 16},       // "IL"
        {"object SpkToolbar1: TSpkToolbar", "Images", 0x3D, 16}, // "Li"
        {"object fmMain: TfmMain", "ImageListBm", 10, 16},       // "Lz"
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.File);
        const std::string path = CorpusFileWith({c.File});
        const std::string file = ReadCorpusFile(path);
        // Only the one object is read, wrapped in a small form named F, so other classes in the
        // corpus file cannot disturb the test. The problem path below starts with that F.
        auto r = ReadForm(ObjectInForm(file, c.Object), path);
        auto* list = r.As<TImageList>(c.Object);
        ASSERT_NE(list, nullptr);
        EXPECT_TRUE(r.ProblemsOf(std::string("F.") + c.Object + ".Bitmap").empty());
        const std::string hex = BinaryOf(file, c.Object, "Bitmap");
        // The "IL" header counts its images in bytes 4 and 5.
        const int count =
            c.Count >= 0 ? c.Count : std::stoi(hex.substr(10, 2) + hex.substr(8, 2), nullptr, 16);
        ASSERT_EQ(list->Count(), count);
        EXPECT_EQ(list->GetWidth(), c.Size);
        // Every image has its size and something to show.
        for (int i = 0; i < list->Count(); ++i) {
            const TRasterImage& image = list->GetImage(i);
            ASSERT_EQ(image.Width, c.Size);
            ASSERT_EQ(image.Height, list->GetHeight());
        }
        bool anyVisible = false;
        // The alpha is the top byte of a pixel. One pixel that is not fully transparent is enough
        // to show that the mask was not applied to the whole image.
        for (std::uint32_t p : list->GetImage(0).Pixels) anyVisible |= (p >> 24) != 0;
        EXPECT_TRUE(anyVisible);
        // An unchanged list is written in the layout it was read from, byte for byte, so saving a
        // form does not alter image data that nobody touched.
        EXPECT_EQ(BinaryOf(WriteComponentToText(r.Form.get()), c.Object, "Bitmap"), hex);
    }
    // A list made in code stores itself in the platform's own layout, which reads back the same.
    TForm form(nullptr);
    auto* list = new TImageList(&form);
    list->SetName("Made");
    TRasterImage red;
    red.Width = red.Height = 16;
    red.Pixels.assign(256, 0xFFFF0000u);
    // Five images are one more than the default AllocBy of 4. Comparing the last one below also
    // covers its place at the end of the stored strip.
    for (int i = 0; i < 5; ++i) list->Add(red);
    auto again = ReadForm(WriteComponentToText(&form));
    auto* copy = again.As<TImageList>("Made");
    ASSERT_NE(copy, nullptr);
    ASSERT_EQ(copy->Count(), 5);
    EXPECT_EQ(copy->GetImage(4).Pixels, red.Pixels);
}

TEST(StdControlsCorpus, ASpeedButtonsGlyphDecodesWithItsAlphaAndWritesBackItsBytes) {
    const std::string path = CorpusFileWith({"object FreeAddMassOutputDialog: TFreeAddMassOutputDialog"});
    const std::string file = ReadCorpusFile(path);
    auto r = ReadForm(ObjectInForm(file, "OKbutton"), path);
    auto* button = r.As<TSpeedButton>("OKbutton");
    ASSERT_NE(button, nullptr);
    EXPECT_TRUE(button->GetFlat());
    EXPECT_EQ(button->GetCaption(), "OK");
    const TRasterImage glyph = button->CurrentGlyph();
    ASSERT_EQ(glyph.Width, 16);
    ASSERT_EQ(glyph.Height, 16);
    // A 32-bit glyph: transparent around a green mark (0EA628FF is B G R A).
    EXPECT_EQ(glyph.Pixel(0, 0) >> 24, 0u);
    bool green = false;
    // The comparison binds tighter than the assignment, so this collects whether any pixel has
    // exactly that opaque colour.
    for (std::uint32_t p : glyph.Pixels) green |= p == 0xFF28A60Eu;
    EXPECT_TRUE(green);
    EXPECT_EQ(BinaryOf(WriteComponentToText(r.Form.get()), "OKbutton", "Glyph.Data"),
              BinaryOf(file, "OKbutton", "Glyph.Data"));
}

TEST(StdControlsCorpus, PicturesDecodeAndWriteBackTheirBytes) {
    const struct {
        const char* File; // what the corpus file holds (CorpusFileWith)
        const char* Object;
        const char* GraphicClass;
        // Zero sizes mean that this row does not check the dimensions, and an empty Object means
        // that the image is looked up by its graphic class.
        Integer Width, Height;
    } cases[] = {
        {"object SynEditPrintMarginsDlg: TSynEditPrintMarginsDlg", "Image1", "TBitmap", 0, 0},
        {"inherited AboutForm: TAboutForm", "imgTransmission", "TPortableNetworkGraphic", 48, 48},
        {"object lblFrameworkVersion: TLabel", "", "TPngImage", 0, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.File);
        const std::string path = CorpusFileWith({c.File});
        const std::string file = ReadCorpusFile(path);
        std::string object = c.Object;
        if (object.empty()) { // the first image that holds a graphic of the class
            // Builds the start of the stored data: one length byte, then the class name, as hex
            // digits. TPngImage has nine letters, so this begins with 09, and T adds 54. The fixed
            // leading zero limits it to names of at most nine letters.
            std::string hex = "0" + std::to_string(std::string(c.GraphicClass).size());
            for (char ch : std::string(c.GraphicClass)) {
                static const char* digits = "0123456789ABCDEF";
                hex += digits[static_cast<unsigned char>(ch) >> 4];
                hex += digits[static_cast<unsigned char>(ch) & 15];
            }
            // Searching backwards from the data finds the header of the object that holds them.
            // Skipping the 7 characters of "object " and stopping at the colon leaves the name, so
            // "object Image1: TImage" gives Image1.
            const std::size_t head = file.rfind("object ", file.find(hex));
            object = file.substr(head + 7, file.find(':', head) - head - 7);
        }
        auto r = ReadForm(ObjectInForm(file, object), path);
        auto* image = r.As<TImage>(object);
        ASSERT_NE(image, nullptr);
        EXPECT_TRUE(r.ProblemsOf("F." + object + ".Picture").empty());
        // The class name is kept as the file spells it, because it is part of the bytes that have
        // to be written back.
        EXPECT_EQ(image->GetPicture()->GraphicClassName(), c.GraphicClass);
        const TGraphic* g = image->GetPicture()->GetGraphic();
        ASSERT_NE(g, nullptr);
        EXPECT_FALSE(g->Image().Empty());
        EXPECT_EQ(g->Image().Width, g->GetWidth());
        if (c.Width != 0) {
            EXPECT_EQ(g->GetWidth(), c.Width);
            EXPECT_EQ(g->GetHeight(), c.Height);
        }
        const std::string written = WriteComponentToText(r.Form.get());
        // Equal bytes show that reading and writing leave an untouched picture as it was, with no
        // decoding and encoding again that could change it.
        EXPECT_EQ(BinaryOf(written, object, "Picture.Data"), BinaryOf(file, object, "Picture.Data"));
    }
}

} // namespace stdcontrols_test
