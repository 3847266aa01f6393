/*
 * Pins down the common controls at three levels: the published properties with their defaults and
 * stored rules, the behaviour of the controls as code or simulated input drives them, and what
 * their headless peers are told. The fixtures bind the controls' events to a TEventLog, so a test
 * can check the order of events as well as the end state. Where peers are needed, a local widget
 * set is installed before the handles are made; the handles are destroyed and the widget set reset
 * before that local goes, because the fixture's form outlives it. Streaming tests read a form from
 * text, check the live objects, and in the round trips compare the stored properties object by
 * object.
 */
#include "ControlsTestSupport.h"
#include "FormObjects.h"

#include <headless/HeadlessComCtrls.h>
#include <vcl/ComCtrls.h>
#include <vcl/ExtCtrls.h>
#include <vcl/Filer.h>
#include <vcl/Forms.h>
#include <vcl/Input.h>

#include <climits>
#include <memory>

namespace comctrls_test {

using namespace vcl;
using controls_test::PublishedNames;
using controls_test::TEventLog;

// The published names after those that every windowed (or, for a graphic one, every) control has.
std::vector<std::string> OwnPublished(PTypeInfo type, TTypeKinds kinds = tkProperties) {
    // Relies on PublishedNames giving the inherited names first, in a fixed order: the base
    // class's part is cut off by its length below, not by matching names.
    auto names = PublishedNames(type, kinds);
    const bool windowed = GetTypeData(type)->ClassType->InheritsFrom(TWinControl::StaticClass());
    const auto base =
        PublishedNames(windowed ? TWinControl::StaticClassInfo() : TControl::StaticClassInfo(), kinds);
    // The smaller of the two sizes keeps the range inside the vector: a class that publishes fewer
    // names than the base yields an empty list instead of an erase past the end.
    names.erase(names.begin(),
                names.begin() + static_cast<std::ptrdiff_t>(std::min(base.size(), names.size())));
    return names;
}

// One expected row of a property's type information. Rows that leave Stored out expect
// TStoredRule::Always.
struct TPropCase {
    const char* Name;
    const char* TypeName;
    Integer Default;
    TStoredRule Stored = TStoredRule::Always;
};

// Looks up each named property and compares its type name, default and stored rule. Defaults are
// plain Integers, so True is written as 1, an enumeration by its value and a set as a bit mask.
// Properties that are not named are not checked here; the name lists in the tests cover those.
void ExpectProperties(PTypeInfo type, std::initializer_list<TPropCase> cases) {
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(type->Name.Str()) + "." + c.Name);
        PPropInfo p = GetPropInfo(type, c.Name);
        // ASSERT leaves only this helper: a missing property skips the remaining rows of this
        // call, while the calling test goes on.
        ASSERT_NE(p, nullptr);
        EXPECT_EQ(p->PropType->Name, c.TypeName);
        EXPECT_EQ(p->Default, c.Default);
        EXPECT_EQ(p->Stored, c.Stored);
    }
}

// ---------------------------------------------------------------------------------------------------
// Published lists

TEST(ComCtrlsPublished, PageControlAndTabSheet) {
    // Vectors compare element by element, so the order of publication is tested as well as the
    // names. A newly published property has to be added here at its exact place.
    EXPECT_EQ(OwnPublished(TPageControl::StaticClassInfo()),
              (std::vector<std::string>{
                  "ActivePage", "Align",       "DragCursor",     "DragMode",  "Enabled",    "Font",
                  "HotTrack",   "Images",      "MultiLine",      "OwnerDraw", "ParentFont", "ParentShowHint",
                  "PopupMenu",  "RaggedRight", "ScrollOpposite", "ShowHint",  "Style",      "TabHeight",
                  "TabOrder",   "TabPosition", "TabStop",        "TabWidth",  "Visible"}));
    // Events are a separate kind: the default argument of OwnPublished asks for tkProperties, so
    // they have to be requested with tkMethods.
    EXPECT_EQ(OwnPublished(TPageControl::StaticClassInfo(), tkMethods),
              (std::vector<std::string>{"OnChange", "OnChanging", "OnDragDrop", "OnDragOver", "OnEndDrag",
                                        "OnEnter", "OnExit", "OnMouseDown", "OnMouseMove", "OnMouseUp",
                                        "OnStartDrag"}));
    ExpectProperties(TPageControl::StaticClassInfo(), {{"ActivePage", "TTabSheet", NoDefault},
                                                       {"Images", "TCustomImageList", NoDefault},
                                                       {"Style", "TTabStyle", tsTabs},
                                                       {"TabHeight", "Integer", 0},
                                                       {"TabPosition", "TTabPosition", tpTop},
                                                       {"TabStop", "Boolean", 1},
                                                       {"OnChanging", "TCloseQueryEvent", NoDefault}});

    // A sheet's bounds and visibility belong to its page control and are not stored.
    EXPECT_EQ(PublishedNames(TTabSheet::StaticClassInfo()),
              (std::vector<std::string>{
                  "Name",      "Tag",      "Left",        "Top",         "Width",      "Height",
                  "Cursor",    "Hint",     "HelpContext", "BorderWidth", "Caption",    "DragMode",
                  "Enabled",   "Font",     "ImageIndex",  "PageIndex",   "ParentFont", "ParentShowHint",
                  "PopupMenu", "ShowHint", "TabVisible",  "Visible"}));
    // ImageIndex defaults to 0 on a sheet but to -1 on a tool button, so the two rows must not be
    // made alike.
    ExpectProperties(TTabSheet::StaticClassInfo(), {{"Left", "Integer", NoDefault, TStoredRule::Never},
                                                    {"Height", "Integer", NoDefault, TStoredRule::Never},
                                                    {"BorderWidth", "TBorderWidth", 0},
                                                    {"ImageIndex", "TImageIndex", 0},
                                                    {"PageIndex", "Integer", NoDefault, TStoredRule::Never},
                                                    {"TabVisible", "Boolean", 1},
                                                    {"Visible", "Boolean", 1, TStoredRule::Never}});
    EXPECT_NE(GetPropInfo(TTabSheet::StaticClassInfo(), "OnShow"), nullptr);
    EXPECT_NE(GetPropInfo(TTabSheet::StaticClassInfo(), "OnHide"), nullptr);
}

TEST(ComCtrlsPublished, ToolBarAndToolButton) {
    EXPECT_EQ(OwnPublished(TToolBar::StaticClassInfo()),
              (std::vector<std::string>{"Align",          "AutoSize",     "BorderWidth", "ButtonHeight",
                                        "ButtonWidth",    "Caption",      "Color",       "Ctl3D",
                                        "DisabledImages", "DragCursor",   "DragMode",    "EdgeBorders",
                                        "EdgeInner",      "EdgeOuter",    "Enabled",     "Flat",
                                        "Font",           "HotImages",    "Images",      "Indent",
                                        "List",           "ParentColor",  "ParentFont",  "ParentShowHint",
                                        "PopupMenu",      "ShowCaptions", "ShowHint",    "TabOrder",
                                        "TabStop",        "Transparent",  "Visible",     "Wrapable"}));
    // A set's default is its bit mask: 1 << ebTop is the set that holds ebTop alone.
    ExpectProperties(TToolBar::StaticClassInfo(), {{"Align", "TAlign", alTop},
                                                   {"ButtonHeight", "Integer", 22},
                                                   {"ButtonWidth", "Integer", 23},
                                                   {"EdgeBorders", "TEdgeBorders", 1 << ebTop},
                                                   {"EdgeInner", "TEdgeStyle", esRaised},
                                                   {"EdgeOuter", "TEdgeStyle", esLowered},
                                                   {"Images", "TCustomImageList", NoDefault},
                                                   {"Wrapable", "Boolean", 1}});

    EXPECT_EQ(
        OwnPublished(TToolButton::StaticClassInfo()),
        (std::vector<std::string>{"Action",     "AllowAllUp",    "AutoSize",     "Caption",  "Down",
                                  "DragCursor", "DragMode",      "DropdownMenu", "Enabled",  "Grouped",
                                  "ImageIndex", "Indeterminate", "Marked",       "MenuItem", "ParentShowHint",
                                  "PopupMenu",  "Wrap",          "ShowHint",     "Style",    "Visible"}));
    // TStoredRule::Method leaves the decision to the object at run time. A button whose ImageIndex
    // comes from its action, for example, does not store it, while an index of its own is stored.
    ExpectProperties(TToolButton::StaticClassInfo(), {{"Height", "Integer", NoDefault, TStoredRule::Never},
                                                      {"Width", "Integer", NoDefault, TStoredRule::Method},
                                                      {"ImageIndex", "TImageIndex", -1, TStoredRule::Method},
                                                      {"Style", "TToolButtonStyle", tbsButton},
                                                      {"DropdownMenu", "TPopupMenu", NoDefault},
                                                      {"MenuItem", "TMenuItem", NoDefault}});
}

TEST(ComCtrlsPublished, StatusTrackAndProgressBars) {
    EXPECT_EQ(OwnPublished(TStatusBar::StaticClassInfo()),
              (std::vector<std::string>{"Align", "Color", "DragCursor", "DragMode", "Enabled", "Font",
                                        "Panels", "ParentColor", "ParentFont", "ParentShowHint", "PopupMenu",
                                        "ShowHint", "SimplePanel", "SimpleText", "SizeGrip", "Visible"}));
    // SimplePanel is a Boolean with no default at all, which differs from a default of 0 as
    // ParentColor has it.
    ExpectProperties(TStatusBar::StaticClassInfo(), {{"Align", "TAlign", alBottom},
                                                     {"Color", "TColor", clBtnFace, TStoredRule::Method},
                                                     {"ParentColor", "Boolean", 0},
                                                     {"Panels", "TStatusPanels", NoDefault},
                                                     {"SimplePanel", "Boolean", NoDefault},
                                                     {"SizeGrip", "Boolean", 1}});
    // A status panel is not a control, so its full list is compared. OwnPublished would cut as
    // many names off the front as TControl has, though the panel shares none of them.
    EXPECT_EQ(PublishedNames(TStatusPanel::StaticClassInfo()),
              (std::vector<std::string>{"Alignment", "Bevel", "Style", "Text", "Width"}));
    ExpectProperties(TStatusPanel::StaticClassInfo(), {{"Bevel", "TStatusPanelBevel", pbLowered},
                                                       {"Style", "TStatusPanelStyle", psText},
                                                       {"Width", "Integer", NoDefault}});

    EXPECT_EQ(OwnPublished(TTrackBar::StaticClassInfo()),
              (std::vector<std::string>{
                  "Align",    "Ctl3D",     "DragCursor",  "DragMode",    "Enabled",     "Frequency",
                  "LineSize", "Max",       "Min",         "Orientation", "ParentCtl3D", "ParentShowHint",
                  "PageSize", "PopupMenu", "Position",    "SelEnd",      "SelStart",    "ShowHint",
                  "TabOrder", "TabStop",   "ThumbLength", "TickMarks",   "TickStyle",   "Visible"}));
    ExpectProperties(TTrackBar::StaticClassInfo(), {{"Max", "Integer", 10},
                                                    {"PageSize", "Integer", 2},
                                                    {"TabStop", "Boolean", 1},
                                                    {"ThumbLength", "Integer", 20},
                                                    {"TickMarks", "TTickMark", tmBottomRight},
                                                    {"TickStyle", "TTickStyle", tsAuto}});
    // The order is that of publication and not quite alphabetical: Step stands before ShowHint.
    // Sorting this list would break the test.
    EXPECT_EQ(OwnPublished(TProgressBar::StaticClassInfo()),
              (std::vector<std::string>{"Align", "Enabled", "Max", "Min", "Orientation", "ParentShowHint",
                                        "PopupMenu", "Position", "Smooth", "Step", "ShowHint", "TabOrder",
                                        "TabStop", "Visible"}));
    ExpectProperties(TProgressBar::StaticClassInfo(), {{"Max", "Integer", 100}, {"Step", "Integer", 10}});
}

// Checks by name that the classes are registered, and that a new instance has its initial size
// before a parent or a file changes it.
TEST(ComCtrlsPublished, TheClassesAreRegisteredAndMadeWithThePlatformsSizes) {
    struct TCase {
        const char* Name;
        Integer Width;
        Integer Height;
    };
    // Only the first element names TCase; the compiler takes the type of the list from it. The
    // sheet starts at 0 by 0 because its bounds come later from its page control.
    for (const auto& c : {TCase{"TPageControl", 289, 193},
                          {"TTabSheet", 0, 0},
                          {"TToolBar", 150, 29},
                          {"TToolButton", 23, 22},
                          {"TStatusBar", 0, 19},
                          {"TTrackBar", 150, 45},
                          {"TProgressBar", 150, 16}}) {
        SCOPED_TRACE(c.Name);
        TClass cls = GetClass(c.Name);
        ASSERT_NE(cls, nullptr);
        // Made the way the reader makes them.
        std::unique_ptr<TObject> made(cls->CreateInstance(nullptr));
        // The cast is unchecked and holds because the table names nothing but control classes.
        // With no owner given, the unique_ptr is what frees the instance.
        auto* control = static_cast<TControl*>(made.get());
        EXPECT_EQ(std::make_pair(control->GetWidth(), control->GetHeight()),
                  std::make_pair(c.Width, c.Height));
    }
}

// ---------------------------------------------------------------------------------------------------
// Page control

// Answers OnChanging, noting each question in the log.
class TChangingGate : public TComponent {
    // A component whose method can be bound to OnChanging. It has no owner, since the fixture
    // holds it by value.
    VCL_CLASS(TChangingGate, TComponent)
public:
    TChangingGate(TEventLog& log) : TComponent(nullptr), Log(&log) {}
    void Changing(TObject*, bool& allow) {
        // Logged before the answer is given, so a refused change still leaves "Changing" in the
        // log.
        Log->Events.push_back("Changing");
        allow = Allow;
    }
    TEventLog* Log;
    bool Allow = true;
};
VCL_PUBLISHED(TChangingGate)

class PageControl : public ::testing::Test {
protected:
    // Builds a page control with sheets A, B and C. The form owns both the page control and the
    // sheets, while SetPageControl only makes a sheet one of the pages; this is why a sheet can
    // outlive the page control.
    PageControl() {
        Form.SetName("Form");
        Pages = new TPageControl(&Form);
        Pages->SetName("Pages");
        Pages->SetParent(&Form);
        for (const char* name : {"A", "B", "C"}) {
            auto* sheet = new TTabSheet(&Form);
            sheet->SetName(name);
            sheet->SetCaption(std::string("Page ") + name);
            sheet->SetPageControl(Pages);
            // The log's general handlers are borrowed here: a sheet that shows is logged as
            // Enter(name) and one that hides as Exit(name). Neither entry has to do with focus.
            sheet->SetOnShow(TNotifyEvent(&Log, &TEventLog::Enter));
            sheet->SetOnHide(TNotifyEvent(&Log, &TEventLog::Exit));
            Sheets.push_back(sheet);
        }
        Pages->SetOnChange(TNotifyEvent(&Log, &TEventLog::Change));
        Pages->SetOnChanging(TTabChangingEvent(&Gate, &TChangingGate::Changing));
    }
    // Visibility in the order of the Sheets vector, which is the order of creation. Moving a page
    // inside the page control does not change this order.
    std::vector<bool> Shown() const {
        std::vector<bool> v;
        for (auto* s : Sheets) v.push_back(s->GetVisible());
        return v;
    }

    TForm Form{nullptr};
    TPageControl* Pages = nullptr;
    std::vector<TTabSheet*> Sheets;
    TEventLog Log;
    TChangingGate Gate{Log};
    // An alias for the gate's answer, so a test can refuse changes by assigning false. It binds to
    // a member of Gate and therefore has to be declared after it.
    bool& Allow = Gate.Allow;
};

TEST_F(PageControl, SheetsJoinInOrderAndOnlyTheActivePageShows) {
    ASSERT_EQ(Pages->PageCount(), 3);
    EXPECT_EQ(Sheets[2]->GetPageIndex(), 2);
    // No page is shown until one is made active.
    EXPECT_EQ(Pages->GetActivePage(), nullptr);
    EXPECT_EQ(Shown(), (std::vector<bool>{false, false, false}));

    Pages->SetActivePage(Sheets[1]);
    EXPECT_EQ(Shown(), (std::vector<bool>{false, true, false}));
    // The old page hides before the new one shows, hence Exit(B) ahead of Enter(C) in the log. B's
    // own activation logged only Enter(B), as no page was active before it.
    Pages->SetActivePageIndex(2);
    EXPECT_EQ(Shown(), (std::vector<bool>{false, false, true}));
    // Assigning in code reports no change, only the pages' own show and hide.
    EXPECT_EQ(Log.Events, (std::vector<std::string>{"Enter(B)", "Exit(B)", "Enter(C)"}));

    // A sheet of another page control, or an index outside, changes nothing / shows no page.
    TPageControl other(nullptr);
    TTabSheet stranger(nullptr);
    stranger.SetPageControl(&other);
    Pages->SetActivePage(&stranger);
    EXPECT_EQ(Pages->GetActivePage(), Sheets[2]);
    // An index outside the pages is neither refused nor ignored: it clears the active page and
    // hides C. The stranger above, in contrast, left the active page as it was.
    Pages->SetActivePageIndex(7);
    EXPECT_EQ(Pages->GetActivePage(), nullptr);
    EXPECT_EQ(Shown(), (std::vector<bool>{false, false, false}));

    // Every sheet fills the display area below the tabs, wherever the program (or a designer) puts it.
    EXPECT_EQ(Sheets[0]->GetBoundsRect(), Rect(4, 24, 285, 189));
    // The page control is 289 by 193. A margin of 4 gives the right edge 285 and the bottom edge
    // 189, and the tabs take 20 more at the top, 4 + 20 = 24. With the tabs below, the top goes
    // back to 4 and the bottom becomes 189 - 20 = 169.
    Pages->SetTabPosition(tpBottom);
    EXPECT_EQ(Sheets[0]->GetBoundsRect(), Rect(4, 4, 285, 169));
    // The assigned bounds do not last: the sheet is laid out again at once, so the program cannot
    // move a page away from the display area.
    Sheets[1]->SetBounds(40, 50, 60, 70);
    EXPECT_EQ(Sheets[1]->GetBoundsRect(), Rect(4, 4, 285, 169));
}

TEST_F(PageControl, APersonsTabChoiceAsksThenShowsThenReports) {
    Form.Show();
    Pages->SetActivePage(Sheets[0]);
    // Activating A in code has logged its Enter(A). Clearing the log leaves only what the tab
    // choice itself causes.
    Log.Events.clear();
    // The question comes first, while A is still showing. OnChange comes last, so its handler
    // already finds B as the active page.
    input::SelectTab(*Pages, 1);
    EXPECT_EQ(Log.Events, (std::vector<std::string>{"Changing", "Exit(A)", "Enter(B)", "Change(Pages)"}));
    // The tab already shown: nothing.
    Log.Events.clear();
    input::SelectTab(*Pages, 1);
    EXPECT_TRUE(Log.Events.empty());
    // OnChanging refuses: the page stays.
    Allow = false;
    // A refusal stops everything after the question: no page hides or shows, and no Change is
    // reported.
    input::SelectTab(*Pages, 2);
    EXPECT_EQ(Log.Events, (std::vector<std::string>{"Changing"}));
    EXPECT_EQ(Pages->GetActivePage(), Sheets[1]);
    // Has to be set back before the keys are pressed, as they are expected to change the page.
    Allow = true;
    // The arrow keys walk the tabs as clicks do, and stop at the ends.
    input::PressKey(*Pages, VK_RIGHT);
    // The first press went from B to C. This one finds no tab further right and leaves C active
    // instead of going round to A.
    input::PressKey(*Pages, VK_RIGHT);
    EXPECT_EQ(Pages->GetActivePage(), Sheets[2]);
    // The three tabs have indexes 0 to 2. Choosing a tab that does not exist raises an exception,
    // unlike SetActivePageIndex, which accepts such an index.
    EXPECT_THROW(input::SelectTab(*Pages, 3), EStringListError);
}

TEST_F(PageControl, HiddenTabsAreSkippedAndARemovedActivePagePassesOn) {
    Form.Show();
    // From here on page indexes and tab indexes differ: A keeps its place as page 0 but has no
    // tab, so C is page 2 and tab 1.
    Sheets[0]->SetTabVisible(false);
    Pages->SetActivePage(Sheets[2]);
    EXPECT_EQ(Pages->TabPages(), (std::vector<TTabSheet*>{Sheets[1], Sheets[2]}));
    EXPECT_EQ(Pages->GetTabIndex(), 1);
    EXPECT_EQ(Sheets[0]->GetTabIndex(), -1);
    // SelectTab counts tabs and not pages, so 0 means B.
    input::SelectTab(*Pages, 0);
    EXPECT_EQ(Pages->GetActivePage(), Sheets[1]);

    // Moving a page reorders the tabs.
    Sheets[2]->SetPageIndex(0);
    EXPECT_EQ(Pages->Pages(0), Sheets[2]);
    // The pages are now C, A, B and the tabs C, B. B is still active: tab 1, though it is page 2.
    EXPECT_EQ(Pages->GetTabIndex(), 1);

    // Freeing the active page shows the next one with a tab; the page control forgets the freed one.
    delete Sheets[1];
    // The vector still holds the pointer to the freed B and must drop it before it is used again.
    // It is now A, C, so Sheets[1] means C from here on.
    Sheets.erase(Sheets.begin() + 1);
    EXPECT_EQ(Pages->PageCount(), 2);
    // Pages C and A are left, and A has no tab. C therefore becomes active although it stands
    // before the place that B had.
    EXPECT_EQ(Pages->GetActivePage(), Sheets[1]);
    EXPECT_TRUE(Sheets[1]->GetVisible());

    // A page that goes to another parent leaves the pages.
    TPanel panel(nullptr);
    Sheets[1]->SetParent(&panel);
    EXPECT_EQ(Pages->PageCount(), 1);
    EXPECT_EQ(Sheets[1]->GetPageControl(), nullptr);
    // The panel is a local and ends with this test, while the sheet belongs to the form. The sheet
    // is taken out so that it is no longer a child of the panel when the panel goes.
    Sheets[1]->SetParent(nullptr);
}

TEST_F(PageControl, ThePageControlMayGoBeforeItsSheets) {
    // The sheets can still be used afterwards because the form owns them. What must not remain is
    // their link to the freed page control, so they report no page control and index -1.
    delete Pages;
    for (auto* s : Sheets) {
        EXPECT_EQ(s->GetPageControl(), nullptr);
        EXPECT_EQ(s->GetPageIndex(), -1);
    }
}

TEST_F(PageControl, TheHeadlessPeerShowsTabsAndTakesClicks) {
    headless::THeadlessWidgetSet ws;
    // Installed before the form is shown, because the peers looked up below come from the widget
    // set in force when the handles are made.
    SetWidgetSet(&ws);
    Pages->SetActivePage(Sheets[0]);
    Form.Show();
    auto* peer = headless::PeerAs<headless::THeadlessPageControlPeer>(*Pages);
    ASSERT_NE(peer, nullptr);
    EXPECT_EQ(peer->Tabs, (std::vector<AnsiString>{"Page A", "Page B", "Page C"}));
    EXPECT_EQ(peer->TabIndex, 0);
    // The sheets are containers with peers of their own, shown as the page control says.
    ASSERT_NE(headless::PeerOf(*Sheets[1]), nullptr);
    // Page B has a peer although it is not the active page; being inactive affects only that
    // peer's visibility.
    EXPECT_FALSE(headless::PeerOf(*Sheets[1])->Visible);

    Sheets[1]->SetCaption("Renamed");
    EXPECT_EQ(peer->Tabs[1], "Renamed");
    // The click starts at the peer and goes through the page control, which changes the active
    // page and then sets the tab index and the sheets' visibility on the peers.
    peer->UserClicksTab(1);
    EXPECT_EQ(Pages->GetActivePage(), Sheets[1]);
    EXPECT_EQ(peer->TabIndex, 1);
    EXPECT_TRUE(headless::PeerOf(*Sheets[1])->Visible);
    // A refused change puts the peer's tab back where the model is.
    Allow = false;
    // The click asked for tab 2. With OnChanging refusing, the peer must return to 1, or the tab
    // strip would show a different page from the one on display.
    peer->UserClicksTab(2);
    EXPECT_EQ(peer->TabIndex, 1);

    // The widget set is a local and the form is a member of the fixture, so the handles have to go
    // now, before the widget set does.
    Form.DestroyHandle();
    SetWidgetSet(nullptr);
}

TEST(PageControlStreaming, ActivePageIsAReferenceFixedUpAfterThePagesAreRead) {
    // ActivePage names a sheet that comes later in the file.
    const char* text = "object F: TForm\n"
                       "  object P: TPageControl\n"
                       "    Left = 0\n"
                       "    Top = 0\n"
                       "    Width = 300\n"
                       "    Height = 200\n"
                       "    ActivePage = Two\n"
                       "    TabOrder = 0\n"
                       "    object One: TTabSheet\n"
                       "      Caption = 'One'\n"
                       "    end\n"
                       "    object Two: TTabSheet\n"
                       "      Caption = 'Two'\n"
                       "      ImageIndex = 1\n"
                       "      TabVisible = False\n"
                       "    end\n"
                       "  end\n"
                       "end\n";
    TForm form(nullptr);
    ReadComponentFromText(text, &form);
    auto* pages = dynamic_cast<TPageControl*>(form.FindComponent("P"));
    ASSERT_NE(pages, nullptr);
    ASSERT_EQ(pages->PageCount(), 2);
    // Two is active and visible although its TabVisible is False: that property takes away the
    // tab, not the page.
    EXPECT_EQ(pages->GetActivePage(), pages->Pages(1));
    EXPECT_FALSE(pages->Pages(0)->GetVisible());
    EXPECT_TRUE(pages->Pages(1)->GetVisible());
    EXPECT_EQ(pages->Pages(1)->GetImageIndex(), 1);
    // Written back as it was read: no bounds or visibility of the sheets.
    const AnsiString written = WriteComponentToText(&form);
    // The text read serves as the expected result too. Comparing one named object at a time shows
    // which of them stored too much or too little.
    for (const char* name : {"P", "One", "Two"}) {
        SCOPED_TRACE(name);
        EXPECT_EQ(form_objects::StoredProperties(written, name), form_objects::StoredProperties(text, name));
    }
}

TEST(ComCtrlsCorpus, PageControlsRoundTrip) {
    form_objects::TCorpusRoundTrip trip({"object PageControl1: TPageControl", "Caption = 'Log'"});
    // The page control fills the form, whose size and other children the plain form does not have.
    trip.ExpectSameStoredProperties("PageControl1", {"Top", "Width", "Height", "TabOrder"});
    // The sheets need no exceptions for bounds, because Left, Top, Width and Height are not stored
    // for them.
    for (const char* name : {"TabSheet1", "TabSheet2"}) trip.ExpectSameStoredProperties(name);
    auto* pages = dynamic_cast<TPageControl*>(trip.Form->FindComponent("PageControl1"));
    ASSERT_NE(pages, nullptr);
    EXPECT_EQ(pages->GetActivePage()->GetName(), "TabSheet1");
}

// ---------------------------------------------------------------------------------------------------
// Tool bar

class ToolBar : public ::testing::Test {
protected:
    // Makes a button that the form owns and the bar lays out, with its clicks logged.
    TToolButton* Add(const char* name, TToolButtonStyle style = tbsButton) {
        auto* b = new TToolButton(&Form);
        b->SetName(name);
        b->SetStyle(style);
        // Appended after the last button, as the designer places a new one.
        b->SetLeft(10000);
        // The bar orders its buttons by their position, so Left has to be set before the button
        // joins; otherwise it could land ahead of earlier buttons.
        b->SetParent(Bar);
        b->SetOnClick(TNotifyEvent(&Log, &TEventLog::Click));
        return b;
    }
    TForm Form{nullptr};
    // Initialised by a lambda that uses Form, which therefore has to be declared first. The bar
    // aligns to the top by default; alNone lets the width of 100 stand, and the wrapping tests
    // count on that width.
    TToolBar* Bar = [this] {
        auto* bar = new TToolBar(&Form);
        bar->SetParent(&Form);
        bar->SetAlign(alNone);
        bar->SetWidth(100);
        return bar;
    }();
    TEventLog Log;
};

TEST_F(ToolBar, ButtonsGoInARowThatWrapsWhereTheyDoNotFit) {
    auto* a = Add("A");
    auto* sep = Add("S", tbsSeparator);
    auto* b = Add("B", tbsDropDown);
    auto* c = Add("C");
    EXPECT_EQ(sep->GetWidth(), 8);
    EXPECT_EQ(a->GetBoundsRect(), Bounds(0, 0, 23, 22));
    EXPECT_EQ(sep->GetBoundsRect(), Bounds(23, 0, 8, 22));
    // A drop-down button is 37 wide: the usual 23 plus 14 for its arrow.
    EXPECT_EQ(b->GetBoundsRect(), Bounds(31, 0, 37, 22)); // the arrow beside a drop-down button
    // 68 + 23 fits in 100; a fifth would not.
    EXPECT_EQ(c->GetBoundsRect(), Bounds(68, 0, 23, 22));
    // The first row ends at 23 + 8 + 37 + 23 = 91. Another 23 would reach 114, beyond the width of
    // 100, so D starts a second row at 22, the height of a button.
    auto* d = Add("D");
    EXPECT_EQ(d->GetBoundsRect(), Bounds(0, 22, 23, 22));
    EXPECT_EQ(Bar->Buttons(), (std::vector<TToolButton*>{a, sep, b, c, d}));
    EXPECT_EQ(d->GetIndex(), 4);

    // Not wrapping, the row goes on; Wrap ends a row after its button; Indent starts each row.
    Bar->SetWrapable(false);
    // Without wrapping, D continues at 91 even though it runs past the edge of the bar.
    EXPECT_EQ(d->GetBoundsRect(), Bounds(91, 0, 23, 22));
    a->SetWrap(true);
    Bar->SetIndent(5);
    EXPECT_EQ(a->GetBoundsRect(), Bounds(5, 0, 23, 22));
    // The separator follows the Wrap of A: it starts the second row at the indent of 5 and not
    // beside A at 28.
    EXPECT_EQ(sep->GetBoundsRect(), Bounds(5, 22, 8, 22));
    // A button moved by hand takes its new place in the order.
    c->SetBoundsRect(Bounds(0, 0, 23, 22));
    // C was placed at 0, left of A at 5, so it now comes first.
    EXPECT_EQ(Bar->Buttons().front(), c);
}

TEST_F(ToolBar, CheckButtonsToggleWithinTheirGroup) {
    Form.Show();
    auto* plain = Add("Plain");
    auto* x = Add("X", tbsCheck);
    auto* y = Add("Y", tbsCheck);
    auto* z = Add("Z", tbsCheck);
    // Z is a check button too but stays outside the group, so it can go down and up on its own.
    // That is the contrast the rest of the test needs.
    for (auto* b : {x, y}) b->SetGrouped(true);

    input::Click(*plain);
    EXPECT_FALSE(plain->GetDown());
    input::Click(*z);
    EXPECT_TRUE(z->GetDown());
    input::Click(*z);
    EXPECT_FALSE(z->GetDown());
    // One click on Plain and two on Z: a click is reported whether or not it changes Down.
    EXPECT_EQ(Log.CountOf("Click"), 3);

    // In a group one button is down; a click on it keeps it down unless AllowAllUp.
    input::Click(*x);
    // Y goes down and releases X, which the click before had put down.
    input::Click(*y);
    EXPECT_EQ(std::make_pair(x->GetDown(), y->GetDown()), std::make_pair(false, true));
    input::Click(*y);
    EXPECT_TRUE(y->GetDown());
    // Set on Y alone, which is enough for a click on Y to leave the group with no button down.
    y->SetAllowAllUp(true);
    input::Click(*y);
    EXPECT_FALSE(y->GetDown());
    // Down in code releases the group too, and reports no click.
    Log.Events.clear();
    x->SetDown(true);
    // Releases X through the same group rule as a click does, but without running OnClick.
    y->SetDown(true);
    EXPECT_FALSE(x->GetDown());
    EXPECT_EQ(Log.CountOf("Click"), 0);
    // A button outside the group keeps its state.
    z->SetDown(true);
    EXPECT_TRUE(y->GetDown());
}

TEST_F(ToolBar, ReferencesAreForgottenWhenTheirComponentsGo) {
    // A plain component is enough here, as the bar accepts it for its image properties. It is
    // assigned to two of them, so one deletion has to clear both references.
    auto* images = new TComponent(&Form);
    images->SetName("Images1");
    auto* menu = new TPopupMenu(&Form);
    auto* b = Add("B", tbsDropDown);
    Bar->SetImages(images);
    Bar->SetHotImages(images);
    b->SetDropdownMenu(menu);
    delete images;
    delete menu;
    EXPECT_EQ(Bar->GetImages(), nullptr);
    EXPECT_EQ(Bar->GetHotImages(), nullptr);
    EXPECT_EQ(b->GetDropdownMenu(), nullptr);
}

TEST_F(ToolBar, TheHeadlessPeersShowTheButtonsState) {
    headless::THeadlessWidgetSet ws;
    SetWidgetSet(&ws);
    auto* x = Add("X", tbsCheck);
    Bar->SetFlat(true);
    Form.Show();
    auto* peer = headless::PeerAs<headless::THeadlessToolButtonPeer>(*x);
    ASSERT_NE(peer, nullptr);
    EXPECT_EQ(peer->Style, tbsCheck);
    EXPECT_TRUE(headless::PeerAs<headless::THeadlessToolBarPeer>(*Bar)->Flat);
    // The click goes through the peer to the button, which toggles because it is a check button,
    // and the new state comes back to the peer.
    peer->UserClicks();
    EXPECT_TRUE(peer->Down);
    // The bar has no image list here; the index is passed on to the peer all the same.
    x->SetImageIndex(3);
    EXPECT_EQ(peer->ImageIndex, 3);
    Form.DestroyHandle();
    SetWidgetSet(nullptr);
}

TEST(ComCtrlsCorpus, ToolBarsRoundTrip) {
    form_objects::TCorpusRoundTrip trip({"object ItalicBtn: TToolButton"});
    trip.ExpectSameStoredProperties("ToolBar1", {"TabOrder"});
    auto* bar = dynamic_cast<TToolBar*>(trip.Form->FindComponent("ToolBar1"));
    ASSERT_NE(bar, nullptr);
    // Makes sure that the loop below has buttons to compare; with an empty bar it would pass
    // without checking anything.
    ASSERT_GT(bar->ButtonCount(), 3);
    for (TToolButton* b : bar->Buttons()) trip.ExpectSameStoredProperties(b->GetName());
}

// ---------------------------------------------------------------------------------------------------
// Status bar, track bar, progress bar

TEST(StatusBar, PanelsAndSimpleTextReachThePeer) {
    headless::THeadlessWidgetSet ws;
    SetWidgetSet(&ws);
    {
        // The inner block ends the form before the widget set is reset, and so before the local
        // widget set goes.
        TForm form(nullptr);
        auto* bar = new TStatusBar(&form);
        bar->SetParent(&form);
        TStatusPanel* first = bar->GetPanels()->Add();
        first->SetText("Ready");
        first->SetWidth(80);
        bar->GetPanels()->Add()->SetText("Insert");
        form.Show();
        auto* peer = headless::PeerAs<headless::THeadlessStatusBarPeer>(*bar);
        ASSERT_NE(peer, nullptr);
        ASSERT_EQ(peer->Fields.size(), 2u);
        EXPECT_EQ(peer->Fields[0].Text, "Ready");
        EXPECT_EQ(peer->Fields[0].Width, 80);
        EXPECT_EQ(peer->Fields[1].Width, -1); // the last panel runs to the end
        // Outside an update bracket a change to a panel reaches the peer at once.
        first->SetText("Busy");
        EXPECT_EQ(peer->Fields[0].Text, "Busy");
        // Changes inside an update bracket reach the peer once.
        const int before = peer->Count("Fields=");
        // Two properties change inside the bracket, and the count of "Fields=" entries must rise
        // by exactly one when it closes.
        bar->GetPanels()->BeginUpdate();
        first->SetWidth(90);
        first->SetAlignment(taCenter);
        bar->GetPanels()->EndUpdate();
        EXPECT_EQ(peer->Count("Fields="), before + 1);
        EXPECT_EQ(peer->Fields[0].Alignment, taCenter);

        bar->SetSimpleText("Copying...");
        // Simple mode reaches the peer as one field that stands in place of the two panels'
        // fields.
        bar->SetSimplePanel(true);
        ASSERT_EQ(peer->Fields.size(), 1u);
        EXPECT_EQ(peer->Fields[0].Text, "Copying...");
        form.DestroyHandle();
    }
    SetWidgetSet(nullptr);
}

TEST(ComCtrlsCorpus, StatusAndTrackBarsRoundTrip) {
    form_objects::TCorpusRoundTrip status(
        {"object StatusBar1: TStatusBar", "Alignment = taCenter", "SimplePanel = False"});
    // Along the bottom of a form whose size the plain form does not have.
    status.ExpectSameStoredProperties("StatusBar1", {"Top", "Width"});
    auto* bar = dynamic_cast<TStatusBar*>(status.Form->FindComponent("StatusBar1"));
    ASSERT_NE(bar, nullptr);
    // Checks the objects as well as the text: the panel must exist in the form that was read, with
    // its alignment set.
    ASSERT_EQ(bar->GetPanels()->Count(), 1);
    EXPECT_EQ(bar->GetPanels()->Items(0)->GetAlignment(), taCenter);

    form_objects::TCorpusRoundTrip track({"object TrackBar1: TTrackBar", "ThumbLength = 15"});
    // Its siblings of classes the platform lacks were stepped over, so the tab order closes up.
    track.ExpectSameStoredProperties("TrackBar1", {"TabOrder"});
}

class TrackBar : public ::testing::Test {
protected:
    TrackBar() {
        Bar.SetName("Bar");
        Bar.SetParent(&Form);
        Bar.SetOnChange(TNotifyEvent(&Log, &TEventLog::Change));
    }
    TForm Form{nullptr};
    // A member by value, so it has no owner that would try to free it. It is declared after Form
    // and so goes before its parent does.
    TTrackBar Bar{nullptr};
    TEventLog Log;
};

TEST_F(TrackBar, PositionStaysInRangeAndEveryMoveReports) {
    // A member pointer lets rows for Position, Min and Max share one loop. The rows run on the
    // same bar, so each starts from what the row before left; reordering them changes the expected
    // values.
    struct TStep {
        const char* What;
        void (TTrackBar::*Set)(Integer);
        Integer Value;
        Integer Position;
        bool Reported;
    };
    const TStep steps[] = {
        {"in range", &TTrackBar::SetPosition, 4, 4, true},
        {"unchanged", &TTrackBar::SetPosition, 4, 4, false},
        {"above Max", &TTrackBar::SetPosition, 99, 10, true},
        {"below Min", &TTrackBar::SetPosition, INT_MIN, 0, true},
        {"Min moves it", &TTrackBar::SetMin, 3, 3, true},
        {"Max keeps it", &TTrackBar::SetMax, 5, 3, false},
        {"far Max", &TTrackBar::SetMax, INT_MAX, 3, false},
    };
    for (const auto& s : steps) {
        SCOPED_TRACE(s.What);
        // Cleared for each step, so the count below covers this step alone: exactly one Change if
        // the position moved, otherwise none. Raising Min to 3 moves the thumb from 0 and reports;
        // lowering Max to 5 leaves it at 3 and does not.
        Log.Events.clear();
        (Bar.*s.Set)(s.Value);
        EXPECT_EQ(Bar.GetPosition(), s.Position);
        EXPECT_EQ(Log.CountOf("Change"), s.Reported ? 1 : 0);
    }
    // A Min above Max is refused and changes nothing; Min = Max holds the thumb there.
    Bar.SetMax(5);
    // The failed call must leave Min at 3, so the limits are checked before anything is assigned.
    EXPECT_THROW(Bar.SetMin(6), EInvalidOperation);
    EXPECT_EQ(Bar.GetMin(), 3);
    // Min equal to Max is allowed. The only position left is 5, so the thumb moves there from 3.
    Bar.SetMin(5);
    EXPECT_EQ(Bar.GetPosition(), 5);
}

TEST_F(TrackBar, KeysMoveByLineAndPageWithoutOverflow) {
    Form.Show();
    Bar.SetMax(20);
    Bar.SetLineSize(3);
    Bar.SetPageSize(5);
    struct TKey {
        Word Key;
        Integer Position;
    };
    // The keys act one after another on the same bar: 0 + 3 = 3, + 3 = 6, + 5 = 11, - 3 = 8, - 3 =
    // 5, - 5 = 0, then the two ends. Right and Down add a line, Left and Up take one away, and
    // Next and Prior do the same by a page.
    for (auto [key, position] : {TKey{VK_RIGHT, 3},
                                 {VK_DOWN, 6},
                                 {VK_NEXT, 11},
                                 {VK_LEFT, 8},
                                 {VK_UP, 5},
                                 {VK_PRIOR, 0},
                                 {VK_END, 20},
                                 {VK_HOME, 0}}) {
        SCOPED_TRACE(key);
        input::PressKey(Bar, key);
        EXPECT_EQ(Bar.GetPosition(), position);
    }
    // Steps beyond Integer's range stop at the ends.
    Bar.SetMin(INT_MIN);
    Bar.SetMax(INT_MAX);
    Bar.SetLineSize(INT_MAX);
    // One below the end leaves room to move, but adding the line size of INT_MAX would overflow an
    // Integer. The step has to be limited without computing that sum in 32 bits.
    Bar.SetPosition(INT_MAX - 1);
    input::PressKey(Bar, VK_RIGHT);
    EXPECT_EQ(Bar.GetPosition(), INT_MAX);
    // The same at the lower end: INT_MIN + 1 - INT_MAX does not fit in an Integer either.
    Bar.SetPosition(INT_MIN + 1);
    input::PressKey(Bar, VK_LEFT);
    EXPECT_EQ(Bar.GetPosition(), INT_MIN);
}

TEST_F(TrackBar, TheHeadlessPeerShowsRangeAndPositionAndTakesKeys) {
    headless::THeadlessWidgetSet ws;
    SetWidgetSet(&ws);
    Form.Show();
    auto* peer = headless::PeerAs<headless::THeadlessTrackBarPeer>(Bar);
    ASSERT_NE(peer, nullptr);
    EXPECT_EQ(std::make_pair(peer->Min, peer->Max), std::make_pair(0, 10));
    // The key goes from the peer to the bar, which moves, reports one Change and sends the
    // position back to the peer.
    peer->UserPresses(VK_END);
    EXPECT_EQ(Bar.GetPosition(), 10);
    EXPECT_EQ(peer->Position, 10);
    EXPECT_EQ(Log.CountOf("Change"), 1);
    // A lower Max moves the thumb: the peer hears the range, then the position.
    const std::size_t before = peer->Log.size();
    // The thumb stands at 10, so lowering Max to 4 moves it as well. The comparison covers
    // everything the peer was told since the mark, so an extra or reordered call fails too.
    Bar.SetMax(4);
    EXPECT_EQ(
        std::vector<std::string>(peer->Log.begin() + static_cast<std::ptrdiff_t>(before), peer->Log.end()),
        (std::vector<std::string>{"Range=0..4", "Look=0,0,1,1", "Position=4"}));
    // Turning the bar swaps its sides: 150 by 45 becomes 45 by 150.
    Bar.SetOrientation(trVertical);
    EXPECT_EQ(peer->Orientation, trVertical);
    EXPECT_EQ(std::make_pair(Bar.GetWidth(), Bar.GetHeight()), std::make_pair(45, 150)); // turned
    Form.DestroyHandle();
    SetWidgetSet(nullptr);
}

TEST(TrackBarStreaming, LimitsAndPositionComeInAnyOrderFromAFile) {
    // Position before the limits that make it valid, and a Min above the default Max.
    TTrackBar bar(nullptr);
    TEventLog log;
    bar.SetOnChange(TNotifyEvent(&log, &TEventLog::Change));
    // Applied one at a time, Position 30 would be cut to the default Max of 10, and Min 20 would
    // be refused as above it. The values therefore have to wait until the whole object is read,
    // and settling them reports no Change.
    ReadComponentFromText("object T: TTrackBar\n  Position = 30\n  Min = 20\n  Max = 40\nend\n", &bar);
    EXPECT_EQ(bar.GetMin(), 20);
    EXPECT_EQ(bar.GetMax(), 40);
    EXPECT_EQ(bar.GetPosition(), 30);
    EXPECT_EQ(log.CountOf("Change"), 0);
    TTrackBar inverted(nullptr);
    // The file gives no Max, and its default of 10 lies below Min. Reading raises Max to 50
    // instead of failing as SetMin does in code, and Position 60 is then limited to 50.
    ReadComponentFromText("object T: TTrackBar\n  Min = 50\n  Position = 60\nend\n", &inverted);
    EXPECT_EQ(inverted.GetMax(), 50);
    EXPECT_EQ(inverted.GetPosition(), 50);
}

TEST(ProgressBar, StepItWrapsAndPositionIsClamped) {
    TProgressBar bar(nullptr);
    bar.SetMax(25);
    struct TCase {
        Integer Step;
        std::vector<Integer> Positions;
    };
    // A step past an end jumps to the opposite end and drops the remainder. Upwards from 20, 30
    // exceeds 25 and gives 0; downwards from 0, -10 gives 25, and later 5 - 10 gives 25 again.
    for (const auto& c : {TCase{10, {10, 20, 0, 10}}, TCase{-10, {0, 25, 15, 5, 25}}}) {
        SCOPED_TRACE(c.Step);
        // The downward case starts at 10, so that its first step lands exactly on Min, which is
        // still in range and does not wrap.
        bar.SetPosition(c.Step > 0 ? 0 : 10);
        bar.SetStep(c.Step);
        std::vector<Integer> seen;
        for (std::size_t i = 0; i < c.Positions.size(); ++i) {
            bar.StepIt();
            seen.push_back(bar.GetPosition());
        }
        EXPECT_EQ(seen, c.Positions);
    }
    bar.SetPosition(-4);
    EXPECT_EQ(bar.GetPosition(), 0);
    // StepBy stops at the end where StepIt would wrap, and a step of INT_MAX must do so as well.
    bar.StepBy(INT_MAX);
    EXPECT_EQ(bar.GetPosition(), 25);
    // A lower Max pulls Position (and Min) along.
    bar.SetMin(10);
    // Max 5 is below Min 10. The progress bar lowers Min to match, whereas the track bar raises an
    // exception when Min is set above Max.
    bar.SetMax(5);
    EXPECT_EQ(bar.GetMin(), 5);
    EXPECT_EQ(bar.GetPosition(), 5);

    headless::THeadlessWidgetSet ws;
    SetWidgetSet(&ws);
    // The bar has no form to show it, so its handle is requested directly.
    bar.HandleNeeded();
    auto* peer = headless::PeerAs<headless::THeadlessProgressBarPeer>(bar);
    ASSERT_NE(peer, nullptr);
    EXPECT_EQ(std::make_pair(peer->Min, peer->Max), std::make_pair(5, 5));
    bar.SetMax(50);
    // From 5, where the lowered Max had left it, 7 more makes 12, within the new limit of 50.
    bar.StepBy(7);
    EXPECT_EQ(peer->Position, 12);
    // The bar is declared before the widget set and so outlives it; its handle has to be destroyed
    // here.
    bar.DestroyHandle();
    SetWidgetSet(nullptr);
}

TEST(ComCtrlsCorpus, ProgressBarsRoundTrip) {
    form_objects::TCorpusRoundTrip trip({"object ProgressBarWmi: TProgressBar", "Style = pbstMarquee"});
    // Goes through the components of the form, so any further progress bars in it are compared
    // too, each under its own name.
    for (TComponent* c : trip.Form->ComponentList())
        if (dynamic_cast<TProgressBar*>(c)) trip.ExpectSameStoredProperties(c->GetName(), {"TabOrder"});
}

} // namespace comctrls_test
