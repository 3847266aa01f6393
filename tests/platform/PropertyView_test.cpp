// The Object Inspector's model driven as the workbench drives it.
#include <gtest/gtest.h>

#include <vcl/Filer.h>
#include <vcl/PropertyView.h>
#include <vcl/StandIns.h>

#include <memory>
#include <string>
#include <vector>

namespace oi_test {

using namespace vcl;

// Declared in an order that isn't alphabetical, so the sorted value list (oaClient, oaNone, oaTop)
// can be told from the declared one.
VCL_ENUM(TOiAlign, oaNone, oaTop, oaClient)
VCL_ENUM(TOiAnchor, oakLeft, oakTop, oakRight)
using TOiAnchors = TSet<TOiAnchor>;

// Published by TOiWidget as Font; its two properties turn into the sub-rows Font.Name and
// Font.Size.
class TOiFont : public TPersistent {
    VCL_CLASS(TOiFont, TPersistent)
public:
    AnsiString FName = "Sans";
    Integer FSize = 8;
};

// Caption goes through a setter and Font has a getter alone, which makes its row read-only. The
// other properties are bound straight to fields, so a test can set up or check a value without
// going through the inspector.
class TOiWidget : public TComponent {
    VCL_CLASS(TOiWidget, TComponent)
public:
    using TComponent::TComponent;
    TOiFont* GetFont() const { return FFont.get(); }
    const AnsiString& GetCaption() const { return FCaption; }
    // Setting "free victim" frees the victim, as a setter with side effects on the form might.
    void SetCaption(const AnsiString& v) {
        // Stored before the victim goes, so the caption is in place whatever the free sets off.
        FCaption = v;
        // FreeAndNil also clears FVictim, so setting the same caption again frees nothing more.
        if (v == "free victim" && FVictim) FreeAndNil(FVictim);
    }

    AnsiString FCaption;
    Integer FWidth = 0;
    TOiAlign FAlign = oaNone;
    TOiAnchors FAnchors{oakLeft, oakTop};
    AnsiString FStyle;
    AnsiString FPicture;
    AnsiString FKind;
    TNotifyEvent FOnClick;
    // Owned by the widget; GetFont hands out a plain pointer that is good only as long as the
    // widget lives.
    std::unique_ptr<TOiFont> FFont = std::make_unique<TOiFont>();
    // Not owned here. It stays null unless a test sets it, and then Caption's setter may free it.
    TComponent* FVictim = nullptr;
};

// Shares Caption and Width with TOiWidget but has Height to itself and no events, so selecting
// both kinds shows what is left when rows must be common to all.
class TOiGadget : public TComponent {
    VCL_CLASS(TOiGadget, TComponent)
public:
    using TComponent::TComponent;
    Integer FHeight = 0;
    AnsiString FCaption;
    Integer FWidth = 0;
};

// Owns the components under test and is the root given to the designer. Its published method is
// the one that event rows offer.
class TOiForm : public TComponent {
    VCL_CLASS(TOiForm, TComponent)
public:
    using TComponent::TComponent;
    void WidgetClick(TObject*) { ++FClicks; }
    int FClicks = 0;
};

// A drop-down editor for one component at a time, as a package's name list is.
class TOiChoiceProperty : public TStringProperty {
    VCL_CLASS(TOiChoiceProperty, TStringProperty)
public:
    TPropertyAttributes GetAttributes() override {
        // Without paMultiSelect the row vanishes once two components are selected. paValueList
        // makes Values return what GetValues supplies, and paSortList has that list sorted.
        return (TStringProperty::GetAttributes() - TPropertyAttributes{paMultiSelect}) +
               TPropertyAttributes{paValueList, paSortList};
    }
    void GetValues(TGetStrProc Proc) override {
        // Given out of order and in mixed case: sorted it reads Alpha, alpha2, beta, gamma, while
        // the unsorted editor below keeps beta first.
        for (const char* s : {"beta", "Alpha", "gamma", "alpha2"}) Proc(s);
    }
};

// The same list left in the order in which it is given.
class TOiUnsortedProperty : public TOiChoiceProperty {
    VCL_CLASS(TOiUnsortedProperty, TOiChoiceProperty)
public:
    TPropertyAttributes GetAttributes() override {
        // Takes away the sorting alone; the value list and the lack of paMultiSelect are
        // inherited, so this row is also missing from a multi-selection.
        return TOiChoiceProperty::GetAttributes() - TPropertyAttributes{paSortList};
    }
};

// A dialog editor: Edit stands for the dialog, which picks a value and writes it.
class TOiPictureProperty : public TStringProperty {
    VCL_CLASS(TOiPictureProperty, TStringProperty)
public:
    // Static because the tests register the class and never hold an editor themselves. The count
    // lasts from one test to the next, so a test that relies on it must set it to 0 first.
    static inline int Edits = 0;
    TPropertyAttributes GetAttributes() override {
        // Nothing is removed from the base attributes, so the row survives a multi-selection.
        // paReadOnly does not stop Edit, which writes through SetStrValue.
        return TStringProperty::GetAttributes() + TPropertyAttributes{paDialog, paReadOnly};
    }
    // Shows whether there is a picture and not the stored text: "" reads "(none)", "picture-1"
    // reads "(picture)".
    AnsiString GetValue() override { return GetStrValue().empty() ? "(none)" : "(picture)"; }
    void Edit() override {
        // Counted up before the text is built, so the first dialog after a reset writes
        // "picture-1".
        ++Edits;
        SetStrValue("picture-" + IntToStr(Edits));
    }
};

// clang-format off
VCL_PUBLISHED(TOiFont,
    Property("Name", &TOiFont::FName, &TOiFont::FName),
    Property("Size", &TOiFont::FSize, &TOiFont::FSize))

VCL_PUBLISHED(TOiWidget,
    Property("Caption", &TOiWidget::GetCaption, &TOiWidget::SetCaption),
    Property("Width",   &TOiWidget::FWidth,   &TOiWidget::FWidth),
    Property("Align",   &TOiWidget::FAlign,   &TOiWidget::FAlign),
    Property("Font",    &TOiWidget::GetFont),
    Property("Anchors", &TOiWidget::FAnchors, &TOiWidget::FAnchors),
    Property("Style",   &TOiWidget::FStyle,   &TOiWidget::FStyle),
    Property("Picture", &TOiWidget::FPicture, &TOiWidget::FPicture),
    Property("Kind",    &TOiWidget::FKind,    &TOiWidget::FKind),
    Event("OnClick",    &TOiWidget::FOnClick))

VCL_PUBLISHED(TOiGadget,
    Property("Height",  &TOiGadget::FHeight,  &TOiGadget::FHeight),
    Property("Caption", &TOiGadget::FCaption, &TOiGadget::FCaption),
    Property("Width",   &TOiGadget::FWidth,   &TOiGadget::FWidth))

VCL_PUBLISHED(TOiForm,
    Method("WidgetClick", &TOiForm::WidgetClick))

VCL_PUBLISHED(TOiChoiceProperty)
VCL_PUBLISHED(TOiUnsortedProperty)
VCL_PUBLISHED(TOiPictureProperty)
// clang-format on

std::vector<AnsiString> Names(const std::vector<TInspectorRow*>& rows) {
    // Uses the path, not the bare name, so a sub-row appears as "Font.Name" and can't be mistaken
    // for the component's own Name.
    std::vector<AnsiString> out;
    for (auto* r : rows) out.push_back(r->Path());
    return out;
}

class ObjectInspector : public ::testing::Test {
protected:
    void SetUp() override {
        // The registered editors are shared by the whole process, so each test starts from a clean
        // registry and TearDown leaves none of these behind for other tests.
        ResetPropertyEditorsForTests();
        const PTypeInfo str = TypeInfoOf<AnsiString>();
        // Keyed by type, class and property name: of the widget's string properties, Style, Kind
        // and Picture get special editors while Caption keeps the plain TStringProperty.
        RegisterPropertyEditor(str, TOiWidget::StaticClass(), "Style", TOiChoiceProperty::StaticClass());
        RegisterPropertyEditor(str, TOiWidget::StaticClass(), "Kind", TOiUnsortedProperty::StaticClass());
        RegisterPropertyEditor(str, TOiWidget::StaticClass(), "Picture", TOiPictureProperty::StaticClass());
        form = std::make_unique<TOiForm>(nullptr);
        // The form owns the components made here and frees them; the raw pointers in the fixture
        // must not be used once their component is gone.
        a = new TOiWidget(form.get());
        a->SetName("A");
        b = new TOiWidget(form.get());
        b->SetName("B");
        g = new TOiGadget(form.get());
        g->SetName("G");
        designer = std::make_unique<TFormDesigner>(form.get());
        inspector.SetDesigner(designer.get());
    }
    void TearDown() override { ResetPropertyEditorsForTests(); }

    // For rows that must exist: a missing one ends the test with its path in the message instead
    // of a null dereference. Tests that expect no row call FindRow directly.
    TInspectorRow& RowOf(std::string_view path) {
        TInspectorRow* row = inspector.FindRow(path);
        if (row == nullptr) throw std::runtime_error("no row " + std::string(path));
        return *row;
    }

    // Members are destroyed from last to first: the inspector, then the designer, then the form
    // with its components. Keep this order, since the inspector refers to the designer and the
    // designer to the form.
    std::unique_ptr<TOiForm> form;
    TOiWidget* a = nullptr;
    TOiWidget* b = nullptr;
    TOiGadget* g = nullptr;
    std::unique_ptr<TFormDesigner> designer;
    TObjectInspector inspector;
};

TEST_F(ObjectInspector, RowsOfOneComponentInItsOrderWithEventsApart) {
    inspector.Select({a});
    EXPECT_EQ(Names(inspector.VisibleRows()),
              (std::vector<AnsiString>{"Name", "Tag", "Caption", "Width", "Align", "Font", "Anchors", "Style",
                                       "Picture", "Kind"}));
    EXPECT_EQ(Names(inspector.VisibleRows(TInspectorTab::Events)), (std::vector<AnsiString>{"OnClick"}));
    // FindRow looks among the properties only; FindEvent is the way to an event row.
    EXPECT_EQ(inspector.FindRow("OnClick"), nullptr);
    // Row 2 is Caption, after Name and Tag. The ten rows have indexes 0 to 9, so 10 is the first
    // that throws.
    EXPECT_EQ(inspector.Row(2).Editor().ClassType(), TStringProperty::StaticClass());
    EXPECT_EQ(RowOf("style").Editor().ClassType(), TOiChoiceProperty::StaticClass());
    EXPECT_THROW(inspector.Row(10), EListError);
}

// A component read from a form file shows what the file said that its class has no property for,
// after its own rows: an event among the events. A single value is set through the row; a list is
// shown only. With two components selected, none shows.
TEST_F(ObjectInspector, KeptPropertiesOfAComponentReadFromAFileHaveRowsOfTheirOwn) {
    TReadOptions keeping;
    keeping.KeepUnknown = true;
    // Frees the root that was read, and with it the grids it owns.
    struct TFree {
        void operator()(TComponent* c) const { Free(c); }
    };
    std::unique_ptr<TComponent, TFree> read(ReadComponentFromText(R"(object Form1: TNoSuchForm
  object Grid1: TGrid
    RowCount = 5
    Cells.Strings = (
      'a')
    OnDrawCell = Grid1DrawCell
  end
  object Grid2: TGrid
  end
end
)",
                                                                  nullptr, keeping));
    TComponent* grid = read->FindComponent("Grid1");
    TFormDesigner readDesigner(read.get());
    inspector.SetDesigner(&readDesigner);
    inspector.Select({grid});
    const std::vector<AnsiString> rows = Names(inspector.VisibleRows());
    // Guards the end() - 2 below, which would be invalid with fewer than two rows. Just the tail
    // is compared, as the kept properties follow the component's own.
    ASSERT_GE(rows.size(), 3u);
    EXPECT_EQ(std::vector<AnsiString>(rows.end() - 2, rows.end()),
              (std::vector<AnsiString>{"RowCount", "Cells.Strings"}));
    EXPECT_EQ(Names(inspector.VisibleRows(TInspectorTab::Events)), (std::vector<AnsiString>{"OnDrawCell"}));
    // A list shows as form-file text, with its parentheses and quotes.
    EXPECT_EQ(RowOf("cells.strings").Value(), "('a')");
    EXPECT_TRUE(RowOf("Cells.Strings").Attributes().Contains(paReadOnly));
    EXPECT_THROW(RowOf("Cells.Strings").SetValue("'b'"), EPropertyError);

    RowOf("RowCount").SetValue("7");
    EXPECT_EQ(RowOf("RowCount").Value(), "7");
    EXPECT_EQ(readDesigner.ModifiedCount(), 1);
    // Two tokens are not a single value, so the row refuses them and the modified count stays at
    // 1.
    EXPECT_THROW(RowOf("RowCount").SetValue("7 8"), EPropertyError);
    EXPECT_EQ(readDesigner.ModifiedCount(), 1);
    // The new value is written back as a bare number, indented four spaces because the grid is one
    // level inside the form.
    EXPECT_NE(WriteComponentToText(read.get()).find("    RowCount = 7\n"), std::string::npos);

    inspector.Select({grid, read->FindComponent("Grid2")});
    EXPECT_EQ(inspector.FindRow("RowCount"), nullptr);
    // The fixture's inspector outlives both the local designer and the tree that was read, so it
    // has to let go of them before they are destroyed here.
    inspector.ClearSelection();
    inspector.SetDesigner(designer.get());
}

TEST_F(ObjectInspector, MultiSelectionKeepsCommonPropertiesWithMultiSelectEditors) {
    inspector.Select({a, b});
    // Name and the package-like editors lack paMultiSelect.
    EXPECT_EQ(Names(inspector.VisibleRows()),
              (std::vector<AnsiString>{"Tag", "Caption", "Width", "Align", "Font", "Anchors", "Picture"}));
    // Different classes: what both publish, in the first one's order.
    inspector.Select({g, a});
    // Height is missing from the widget, and Align, Font and the rest from the gadget; Name drops
    // out as in any multi-selection.
    EXPECT_EQ(Names(inspector.VisibleRows()), (std::vector<AnsiString>{"Tag", "Caption", "Width"}));
    EXPECT_TRUE(inspector.VisibleRows(TInspectorTab::Events).empty());
    // A component given twice counts once, so this is a single selection and Name is back.
    inspector.Select({a, a});
    EXPECT_EQ(inspector.Selection().size(), 1u);
    EXPECT_NE(inspector.FindRow("Name"), nullptr);
    inspector.ClearSelection();
    EXPECT_EQ(inspector.RowCount(), 0);
}

TEST_F(ObjectInspector, SetValueReachesEverySelectedComponentAndMarksTheDesigner) {
    a->FWidth = 10;
    b->FWidth = 20;
    inspector.Select({a, b});
    TInspectorRow& width = RowOf("Width");
    EXPECT_EQ(width.Value(), ""); // the components differ
    width.SetValue("120");
    EXPECT_EQ(a->FWidth, 120);
    EXPECT_EQ(b->FWidth, 120);
    EXPECT_EQ(width.Value(), "120");
    // One SetValue marks the designer once, however many components it reaches: two widgets
    // changed, count 1.
    EXPECT_EQ(designer->ModifiedCount(), 1);

    RowOf("Align").SetValue("oaClient");
    EXPECT_EQ(a->FAlign, oaClient);
    EXPECT_EQ(b->FAlign, oaClient);
    EXPECT_EQ(designer->ModifiedCount(), 2);
}

TEST_F(ObjectInspector, EditorErrorsReachTheCallerAndChangeNothing) {
    a->FWidth = 5;
    inspector.Select({a});
    // Text that is no number fails in conversion, while a name that isn't in TOiAlign is refused
    // by the editor, hence the two exception types.
    EXPECT_THROW(RowOf("Width").SetValue("wide"), EConvertError);
    EXPECT_THROW(RowOf("Align").SetValue("oaLeft"), EPropertyError);
    EXPECT_THROW(RowOf("Font").SetValue("Serif"), EPropertyError); // read-only row
    EXPECT_EQ(a->FWidth, 5);
    // A set that throws must not mark the form as modified.
    EXPECT_EQ(designer->ModifiedCount(), 0);
}

TEST_F(ObjectInspector, ValueListIsSortedWithoutRegardToCaseOnlyWithSortList) {
    inspector.Select({a});
    EXPECT_EQ(RowOf("Style").Values(), (std::vector<AnsiString>{"Alpha", "alpha2", "beta", "gamma"}));
    EXPECT_EQ(RowOf("Kind").Values(), (std::vector<AnsiString>{"beta", "Alpha", "gamma", "alpha2"}));
    EXPECT_EQ(RowOf("Align").Values(), (std::vector<AnsiString>{"oaClient", "oaNone", "oaTop"}));
    EXPECT_TRUE(RowOf("Caption").Values().empty()); // no paValueList
    // A name typed in that the list does not offer is stored all the same.
    RowOf("Style").SetValue("delta");
    EXPECT_EQ(a->FStyle, "delta");
}

TEST_F(ObjectInspector, EditOpensTheDialogOfADialogEditor) {
    TOiPictureProperty::Edits = 0;
    inspector.Select({a, b});
    TInspectorRow& picture = RowOf("Picture");
    EXPECT_TRUE(picture.Attributes().Contains(paDialog));
    // Both pictures are empty, so the values agree and the editor's text shows instead of a blank.
    EXPECT_EQ(picture.Value(), "(none)");
    picture.Edit();
    // A single dialog serves the whole selection; its one SetStrValue writes the same text to a
    // and b.
    EXPECT_EQ(TOiPictureProperty::Edits, 1);
    EXPECT_EQ(a->FPicture, "picture-1");
    EXPECT_EQ(b->FPicture, "picture-1");
    EXPECT_EQ(picture.Value(), "(picture)");
    EXPECT_EQ(designer->ModifiedCount(), 1);
}

TEST_F(ObjectInspector, SubRowsOfAClassAndOfASet) {
    inspector.Select({a, b});
    TInspectorRow& font = RowOf("Font");
    EXPECT_TRUE(font.HasSubRows());
    EXPECT_FALSE(font.Expanded());
    EXPECT_EQ(font.Value(), "(TOiFont)");
    // The reference to Font taken above stays valid through the expansion, as the Parent check by
    // address shows.
    TInspectorRow& fontName = RowOf("Font.Name"); // expands Font on the way
    EXPECT_TRUE(font.Expanded());
    EXPECT_EQ(fontName.Level(), 1);
    EXPECT_EQ(fontName.Parent(), &font);
    fontName.SetValue("Serif");
    EXPECT_EQ(a->GetFont()->FName, "Serif");
    EXPECT_EQ(b->GetFont()->FName, "Serif");

    // Written straight to the field, so it doesn't count as a modification: the 2 checked below
    // are the font name and oakLeft.
    b->FAnchors = {oakRight};
    TInspectorRow& left = RowOf("anchors.oakLeft");
    EXPECT_EQ(left.Value(), ""); // a has it, b has not
    // Puts one member into each set and leaves the others alone: a already had oakLeft and stays
    // {oakLeft, oakTop}, b goes from {oakRight} to {oakLeft, oakRight}. The sets still differ, so
    // the Anchors row itself stays blank.
    left.SetValue("True");
    EXPECT_EQ(a->FAnchors, (TOiAnchors{oakLeft, oakTop}));
    EXPECT_EQ(b->FAnchors, (TOiAnchors{oakLeft, oakRight}));
    EXPECT_EQ(RowOf("Anchors.oakLeft").Value(), "True");
    EXPECT_EQ(RowOf("Anchors").Value(), "");
    EXPECT_EQ(designer->ModifiedCount(), 2);

    const std::vector<AnsiString> expanded{"Tag",
                                           "Caption",
                                           "Width",
                                           "Align",
                                           "Font",
                                           "Font.Name",
                                           "Font.Size",
                                           "Anchors",
                                           "Anchors.oakLeft",
                                           "Anchors.oakTop",
                                           "Anchors.oakRight",
                                           "Picture"};
    // Font and Anchors are open because looking up their sub-rows expanded them.
    EXPECT_EQ(Names(inspector.VisibleRows()), expanded);
    font.Collapse();
    // Collapsing Font hides its two sub-rows, 12 rows down to 10, and leaves Anchors open.
    EXPECT_EQ(inspector.VisibleRows().size(), expanded.size() - 2);
    // An unknown sub-row, or a path below a row that has none, gives null and no exception.
    EXPECT_EQ(inspector.FindRow("Font.Missing"), nullptr);
    EXPECT_EQ(inspector.FindRow("Width.Any"), nullptr);
}

TEST_F(ObjectInspector, EventsListTheFormsMethodsAndBindThem) {
    inspector.Select({a, b});
    TInspectorRow* click = inspector.FindEvent("OnClick");
    ASSERT_NE(click, nullptr);
    EXPECT_EQ(click->Values(), (std::vector<AnsiString>{"WidgetClick"}));
    click->SetValue("WidgetClick");
    // Firing each widget's own event shows that the one SetValue bound both to the form's method.
    a->FOnClick(a);
    b->FOnClick(b);
    EXPECT_EQ(form->FClicks, 2);
    EXPECT_EQ(click->Value(), "WidgetClick");
}

TEST_F(ObjectInspector, FreedComponentLeavesTheSelection) {
    inspector.Select({a, g});
    // Tag, Caption and Width, the properties both classes share.
    EXPECT_EQ(inspector.RowCount(), 3);
    delete g;
    // Cleared so that the fixture keeps no pointer to the freed gadget.
    g = nullptr;
    EXPECT_EQ(inspector.Selection(), (std::vector<TComponent*>{a}));
    // The gadget has no Align, so finding it proves the rows were remade for a alone.
    EXPECT_NE(inspector.FindRow("Align"), nullptr);
    // A null in the list is refused before anything changes, so the former selection stands.
    EXPECT_THROW(inspector.Select({a, nullptr}), EInvalidOperation);
    EXPECT_EQ(inspector.Selection(), (std::vector<TComponent*>{a}));

    // A component outside the form (no common owner with the inspector) is watched too.
    auto* loose = new TOiGadget(nullptr);
    inspector.Select({loose});
    Free(loose);
    EXPECT_TRUE(inspector.Selection().empty());
    EXPECT_EQ(inspector.RowCount(), 0);
}

TEST_F(ObjectInspector, ComponentFreedWhileARowIsBeingSetIsDroppedAfterwards) {
    // b goes first, then a's setter frees b: the rows are remade only once the row has finished.
    a->FVictim = b;
    // The order matters: b must take the caption while it is alive. Its own FVictim is null, so it
    // just stores the text; then a stores it and frees b.
    inspector.Select({b, a});
    RowOf("Caption").SetValue("free victim");
    EXPECT_EQ(inspector.Selection(), (std::vector<TComponent*>{a}));
    EXPECT_EQ(a->FCaption, "free victim");
    EXPECT_NE(inspector.FindRow("Name"), nullptr); // the rows of a alone
    EXPECT_EQ(designer->ModifiedCount(), 1);
}

TEST_F(ObjectInspector, RenamingThroughTheNameRowIsCheckedByTheComponent) {
    inspector.Select({a});
    RowOf("Name").SetValue("Alpha");
    EXPECT_EQ(a->GetName(), "Alpha");
    // Names must be unique among the form's components, and "1x" fails because an identifier can't
    // start with a digit. After both failures the name is still Alpha.
    EXPECT_THROW(RowOf("Name").SetValue("B"), EComponentError); // b has it
    EXPECT_THROW(RowOf("Name").SetValue("1x"), EComponentError);
    EXPECT_EQ(a->GetName(), "Alpha");
}

} // namespace oi_test
