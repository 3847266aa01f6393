// The component writer, and reading back what it wrote.
#include <gtest/gtest.h>

#include <vcl/Filer.h>

#include <algorithm>
#include <fstream>
#include <iterator>
#include <memory>

#include "StreamTestClasses.h"

namespace {

using namespace vcl;
using namespace streamtest;

// The log, the list of root forms, the pending global references and the registered lookup
// function are shared by the whole process, so each test starts from a cleared state and leaves
// none of its own behind.
class WriterTest : public ::testing::Test {
protected:
    void SetUp() override {
        Log().clear();
        TestRoots().clear();
        ResetGlobalFixups();
        // Lets the reader find a form by name in TestRoots, which a reference such as
        // Other1.Timer1 needs.
        RegisterFindGlobalComponent(&FindTestRoot);
    }
    // Undoes the setup in reverse. TestRoots may still hold the address of a form that was local
    // to the test body and no longer exists, so the list has to be emptied.
    void TearDown() override {
        UnregisterFindGlobalComponent(&FindTestRoot);
        ResetGlobalFixups();
        TestRoots().clear();
    }

    // The owner frees the component, so callers keep a plain pointer. The parent is separate from
    // the owner and may be left out, as for timers.
    template <class T>
    static T* Make(TComponent* owner, const char* name, TComponent* parent = nullptr) {
        auto* c = new T(owner);
        c->SetName(name);
        if (parent != nullptr) c->SetParentComponent(parent);
        return c;
    }
};

TEST_F(WriterTest, DefaultsStoredRulesAndEmptyValuesAreLeftOut) {
    // The expected text shows that only names and classes remain when no value needs storing.
    // Timer1 has no parent and is still written, because the form owns it.
    TStForm form;
    form.SetName("Form1");
    auto* edit = Make<TStControl>(&form, "Edit1", &form);
    edit->SetTag(42);                // its stored rule says no
    edit->FEnabled = true;           // the default
    edit->GetFont()->FSize = 8;      // the sub-object's default
    edit->FOnClick = TNotifyEvent(); // unassigned
    Make<TStTimer>(&form, "Timer1");
    EXPECT_EQ(
        WriteComponentToText(&form),
        "object Form1: TStForm\n  object Edit1: TStControl\n  end\n  object Timer1: TStTimer\n  end\nend\n");
}

TEST_F(WriterTest, ValuesAreSpelledByNameWhereTheirTypesHaveNames) {
    TStForm form;
    form.SetName("Form1");
    form.FColor = clRed;
    auto* edit = Make<TStControl>(&form, "Edit1", &form);
    // No colour name stands for 12345, so it is written as a number, while clRed above is written
    // by name.
    edit->FColor = 12345;
    edit->FCursor = crDrag;
    edit->FAlign = alClient;
    edit->FAnchors = TStAnchors{akRight};
    edit->FEnabled = false;
    edit->GetFont()->FCharset = 2;
    edit->GetFont()->FStyle = TStFontStyles{fsItalic};
    edit->FOnClick = TNotifyEvent(&form, &TStForm::ButtonClick);
    // The lines do not follow the order of the assignments above: Enabled is set after Color but
    // written before it.
    EXPECT_EQ(WriteComponentToText(&form), "object Form1: TStForm\n"
                                           "  Color = clRed\n"
                                           "  object Edit1: TStControl\n"
                                           "    Enabled = False\n"
                                           "    Align = alClient\n"
                                           "    Anchors = [akRight]\n"
                                           "    Color = 12345\n"
                                           "    Cursor = crDrag\n"
                                           "    Font.Charset = SYMBOL_CHARSET\n"
                                           "    Font.Style = [fsItalic]\n"
                                           "    OnClick = ButtonClick\n"
                                           "  end\n"
                                           "end\n");
}

TEST_F(WriterTest, ReferencesAreNamesWithinTheRootAndRootQualifiedOutsideIt) {
    TStForm other;
    other.SetName("Other1");
    auto* otherTimer = Make<TStTimer>(&other, "Timer1");
    TStForm form;
    form.SetName("Form1");
    auto* a = Make<TStControl>(&form, "A", &form);
    auto* b = Make<TStControl>(&form, "B", &form);
    auto* c = Make<TStControl>(&form, "C", &form);
    auto* timer = Make<TStTimer>(&form, "Timer1");
    // Owned by the form but given neither a name nor a parent; it exists to be the target of a
    // reference that cannot be spelled.
    auto* unnamed = new TStControl(&form);
    a->SetBuddy(b);
    a->FClock = timer;
    // The root itself can be a target and is written by its plain name, Form1. The timer in the
    // other form needs its root in front: Other1.Timer1.
    b->SetBuddy(&form);
    b->FClock = otherTimer;
    c->SetBuddy(unnamed);                                     // no name: cannot be stored
    c->FOnClick = TNotifyEvent(&other, &TStForm::OtherClick); // a method of another root: neither
    const AnsiString text = WriteComponentToText(&form);
    EXPECT_NE(text.find("    Buddy = B\n    Clock = Timer1\n"), AnsiString::npos) << text;
    EXPECT_NE(text.find("    Buddy = Form1\n    Clock = Other1.Timer1\n"), AnsiString::npos) << text;
    EXPECT_NE(text.find("  object C: TStControl\n  end\n"), AnsiString::npos) << text;
    EXPECT_EQ(text.find("OnClick"), AnsiString::npos) << text;

    // Reading has to resolve Other1.Timer1, so the other form must be findable before the text is
    // read.
    TestRoots().push_back(&other);
    std::unique_ptr<TComponent> copy(ReadComponentFromText(text));
    auto* ca = dynamic_cast<TStControl*>(copy->FindComponent("A"));
    auto* cb = dynamic_cast<TStControl*>(copy->FindComponent("B"));
    auto* cc = dynamic_cast<TStControl*>(copy->FindComponent("C"));
    ASSERT_TRUE(ca && cb && cc);
    EXPECT_EQ(ca->GetBuddy(), cb);
    EXPECT_EQ(ca->FClock, copy->FindComponent("Timer1"));
    EXPECT_EQ(cb->GetBuddy(), copy.get());
    // The reference leads to the existing timer in the other form, whereas those within the root
    // lead to the new copies.
    EXPECT_EQ(cb->FClock, otherTimer);
    // The reference to the unnamed control was left out of the text, so the copy has none.
    EXPECT_EQ(cc->GetBuddy(), nullptr);
}

// A form with a value in every property, children inside children, lists, collections and binary data.
std::unique_ptr<TStForm> RichForm() {
    auto form = std::make_unique<TStForm>();
    form->SetName("Form1");
    form->FCaption = "Rich 'form'";
    form->FColor = clWindow;
    auto* panel = new TStControl(form.get());
    panel->SetName("Panel1");
    panel->SetParentComponent(form.get());
    auto* edit = new TStControl(form.get());
    edit->SetName("Edit1");
    edit->SetParentComponent(panel);
    auto* timer = new TStTimer(form.get());
    timer->SetName("Timer1");
    // Larger than a signed 32-bit integer can hold, so a signed conversion on the way would change
    // it.
    timer->FInterval = 3000000000u;
    timer->FOnTimer = TNotifyEvent(form.get(), &TStForm::OtherClick);
    // These fields are filled by hand here. In a form that was read back, the reader has to set
    // them, and the round-trip test goes through them.
    form->Panel1 = panel;
    form->Edit1 = edit;
    form->Timer1 = timer;

    edit->SetTag(-5);
    // Combines a line break, UTF-8 letters and more than 255 characters, so that the text form has
    // to escape and split it and the binary form cannot use a one-byte length.
    edit->SetCaption(std::string("line one\r\nline two, \xC3\xA9t\xC3\xA9") + std::string(300, 'x'));
    edit->SetMaxLength(200);
    edit->FEnabled = false;
    edit->FAlign = alBottom;
    edit->FAnchors = TStAnchors{};
    edit->FColor = clBtnFace;
    edit->FCursor = -3;
    edit->FRatio = 0.1;
    edit->FScale = 1.5f;
    edit->FLetter = 'q';
    edit->FWideLetter = u'\u2603';
    edit->FWideText = u"snow \u2603 man";
    edit->FShort = "short one";
    edit->FBig = -9000000000LL;
    edit->FInterval = 77;
    edit->GetFont()->FName = "Courier New";
    edit->GetFont()->FSize = 11;
    edit->GetFont()->FColor = clRed;
    edit->GetItems()->Add("alpha");
    // An empty entry between two others must survive as an entry of its own.
    edit->GetItems()->Add("");
    edit->GetItems()->Add("it's");
    auto* col = dynamic_cast<TStColumn*>(edit->GetColumns()->Add());
    col->FWidth = 10;
    col->FTitle = "First";
    col->FBuddy = timer;
    // A second column with nothing set: it must still be written, or the count read back would be
    // 1.
    edit->GetColumns()->Add();
    edit->SetBuddy(timer);
    edit->FClock = timer;
    // The length is given because the data begins with a zero byte, at which a plain C string
    // would end.
    edit->FBlob = std::string("\x00\x01\xFF", 3);
    edit->FOnClick = TNotifyEvent(form.get(), &TStForm::ButtonClick);
    edit->FOnKey = TStKeyEvent(form.get(), &TStForm::KeyHit);
    return form;
}

TEST_F(WriterTest, ReadingBackWhatWasWrittenGivesTheSameTreeAndValues) {
    const auto form = RichForm();
    const AnsiString text = WriteComponentToText(form.get());
    const RawByteString binary = WriteComponentToBinary(form.get());
    // Converting the text must give the same bytes as writing binary directly, which ties the two
    // formats together before either is read.
    EXPECT_EQ(ObjectTextToBinary(text), binary);

    for (bool fromText : {true, false}) {
        SCOPED_TRACE(fromText ? "from text" : "from binary");
        std::unique_ptr<TComponent> root(fromText ? ReadComponentFromText(text)
                                                  : ReadComponentFromBinary(binary));
        auto* copy = dynamic_cast<TStForm*>(root.get());
        ASSERT_NE(copy, nullptr);
        // Writing the copy again must give the same text, which also covers written properties
        // that are not checked one by one below.
        EXPECT_EQ(WriteComponentToText(copy), text);

        TStControl* e = copy->Edit1;
        ASSERT_NE(e, nullptr);
        // The parent is the panel although the form owns the control, so nesting and ownership are
        // restored separately.
        EXPECT_EQ(e->GetParentComponent(), copy->Panel1);
        EXPECT_EQ(copy->Timer1->FInterval, 3000000000u);
        // Calls the event that was read back. The count changes on copy, so the handler is bound
        // to the new form and not to the original.
        copy->Timer1->FOnTimer(nullptr);
        EXPECT_EQ(copy->FClicks, 100);
        EXPECT_EQ(e->FCaption, form->Edit1->FCaption);
        EXPECT_EQ(e->GetTag(), -5);
        EXPECT_EQ(e->FAnchors, TStAnchors{});
        // 0.1 has no exact binary form, so this equality holds only if the text carries enough
        // digits.
        EXPECT_EQ(e->FRatio, 0.1);
        EXPECT_EQ(e->FWideLetter, u'\u2603');
        EXPECT_EQ(e->FWideText, u"snow \u2603 man");
        EXPECT_EQ(e->FBig, -9000000000LL);
        EXPECT_EQ(e->GetFont()->FName, "Courier New");
        EXPECT_EQ(e->GetItems()->ToVector(), (std::vector<AnsiString>{"alpha", "", "it's"}));
        ASSERT_EQ(e->GetColumns()->Count(), 2);
        EXPECT_EQ(dynamic_cast<TStColumn*>(e->GetColumns()->GetItem(0))->FBuddy, copy->Timer1);
        EXPECT_EQ(e->GetBuddy(), copy->Timer1);
        EXPECT_EQ(e->FClock, copy->Timer1);
        EXPECT_EQ(e->FBlob, std::string("\x00\x01\xFF", 3));
        e->FOnKey(e, 7, "");
        EXPECT_EQ(copy->FLastKey, 7);
    }
    EXPECT_NE(std::find(Log().begin(), Log().end(), "Blob written from Form1"), Log().end());
}

TEST_F(WriterTest, ComponentsAreMarkedWritingWhileTheyAreWritten) {
    TStForm form;
    form.SetName("Form1");
    auto* edit = Make<TStControl>(&form, "Edit1", &form);
    // Removes what building the form may have logged, so that only entries from the writing
    // remain.
    Log().clear();
    WriteComponentToBinary(&form);
    // The stored rule of Tag looks at the state while Edit1 is written.
    EXPECT_EQ(Log(), std::vector<std::string>{"TagStored Edit1 W"});
    // The state must not outlast the writing, neither on the root nor on the child.
    EXPECT_FALSE(form.Is(csWriting));
    EXPECT_FALSE(edit->Is(csWriting));
}

TEST_F(WriterTest, AValueThatNoNameSpellsIsAWriteErrorNamingTheProperty) {
    TStForm form;
    form.SetName("Form1");
    auto* edit = Make<TStControl>(&form, "Edit1", &form);
    // The cast gives a value that no element has. The writer cannot spell it and must stop instead
    // of writing the number.
    edit->FAlign = static_cast<TStAlign>(17);
    try {
        WriteComponentToText(&form);
        FAIL() << "no exception";
    } catch (const EWriteError& e) {
        // The message leads from the root through the component to the property, then gives the
        // value and its type.
        EXPECT_EQ(e.Message(), "Form1.Edit1.Align: value 17 is not an element of TStAlign");
    }
}

TEST_F(WriterTest, ABinaryFormFileHasTheResourceHeaderAndReadsBack) {
    const auto form = RichForm();
    const std::string path = ::testing::TempDir() + "/vemla_writer_form.dfm";
    WriteComponentResFile(path, form.get());
    // Binary mode keeps the bytes as they are in the file, without any line-end conversion.
    std::ifstream in(path, std::ios::binary);
    const std::string data((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // The class name stands in the header in upper case. The explicit length is needed because the
    // expected bytes contain zeros.
    EXPECT_EQ(data.substr(0, 12), std::string("\xFF\x0A\x00TSTFORM\x00\x30\x10", 12));
    EXPECT_EQ(TestStreamFormat(data), sofBinary);
    std::unique_ptr<TComponent> copy(ReadComponentResFile(path));
    EXPECT_EQ(WriteComponentToText(copy.get()), WriteComponentToText(form.get()));
    // The directory does not exist, and the failure to create the file must come out as an
    // EWriteError.
    EXPECT_THROW(WriteComponentResFile(::testing::TempDir() + "/no/such/dir/form.dfm", form.get()),
                 EWriteError);
}

} // namespace
