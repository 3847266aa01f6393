/*
 * Exercises component ownership, removal and insertion notices, naming and published fields, then
 * string lists and the default check of a 64-bit property. The notification tests build small
 * owner trees whose nodes append to one shared log what they hear and when they are freed. They
 * clear the log just before the step of interest and compare what follows, so the order of events
 * is tested as well as their presence. Destructors write to the log too, so it must outlive the
 * components. A test frees the roots it creates with no owner, and owned components go with their
 * owner.
 */
#include <gtest/gtest.h>

#include <vcl/Classes.h>

#include <string>
#include <vector>

namespace components_test {

using namespace vcl;

// Records every notice it receives, and the state it had when freed.
class TWatcher : public TComponent {
    VCL_CLASS(TWatcher, TComponent)
public:
    using TComponent::TComponent;
    // This body runs before the base destructor, so the owner logs its own line before those of
    // the components it owns. The suffix tells whether csDestroying was already set at this point:
    // it is after Free, but not after a plain delete.
    ~TWatcher() override {
        if (FLog) FLog->push_back(GetName() + (Is(csDestroying) ? " freed destroying" : " freed"));
    }
    // The base call comes first because it passes the notice on to owned components. An owner's
    // entry therefore follows those of its children, as in "Inner +" before "Holder +".
    void Notification(TComponent* c, TOperation op) override {
        TComponent::Notification(c, op);
        if (FLog) FLog->push_back(GetName() + (op == opInsert ? " +" : " -") + c->GetName());
        // Clears the pointer on a removal notice for exactly this component, which lets the tests
        // see whether the notice arrived.
        if (op == opRemove && c == FWatched) FWatched = nullptr;
    }
    void HearInsertions(bool enable) { SetInsertNotices(enable); }
    std::vector<std::string>* FLog = nullptr;
    TComponent* FWatched = nullptr;
};
// clang-format off
VCL_PUBLISHED(TWatcher)
// clang-format on

TWatcher* Make(TComponent* owner, const char* name, std::vector<std::string>& log) {
    auto* w = new TWatcher(owner);
    w->SetName(name);
    // The log is attached last, so the new component records nothing from its own construction.
    // Listeners hear of the insertion from within the constructor, when the name is still empty,
    // so their entries end in a bare "+".
    w->FLog = &log;
    return w;
}

TEST(Components, OwnerFreesWhatItOwnsWithoutNoticesAmongThem) {
    std::vector<std::string> log;
    auto* owner = Make(nullptr, "Owner", log);
    Make(owner, "A", log);
    Make(owner, "B", log);
    log.clear();
    Free(owner);
    // Everything was marked before anything was freed; no notices went between A and B.
    EXPECT_EQ(log, (std::vector<std::string>{"Owner freed destroying", "B freed destroying",
                                             "A freed destroying"}));
}

TEST(Components, FreeingOneSendsRemovalToOwnerAndSiblings) {
    std::vector<std::string> log;
    auto* owner = Make(nullptr, "Owner", log);
    auto* a = Make(owner, "A", log);
    Make(owner, "B", log);
    log.clear();
    // With delete the destroying mark is not yet set when the TWatcher destructor runs, hence "A
    // freed" alone. The sibling B is then told before the owner logs the notice itself.
    delete a;
    EXPECT_EQ(owner->ComponentCount(), 1);
    EXPECT_EQ(log, (std::vector<std::string>{"A freed", "B -A", "Owner -A"}));
    Free(owner);
}

TEST(Components, InsertionsReachOnlyTheComponentsThatAskedAndTheirOwners) {
    std::vector<std::string> log;
    auto* owner = Make(nullptr, "Owner", log);
    auto* listener = Make(owner, "Listener", log);
    auto* deaf = Make(owner, "Deaf", log);
    // A listener two levels down: its owner passes the notices on, so it is told too.
    auto* holder = Make(owner, "Holder", log);
    auto* inner = Make(holder, "Inner", log);
    listener->HearInsertions(true);
    inner->HearInsertions(true);
    log.clear();
    Make(owner, "New1", log);
    EXPECT_EQ(log, (std::vector<std::string>{"Listener +", "Inner +", "Holder +", "Owner +"}));

    // Listening stops when asked, and when the listener moves to another owner.
    log.clear();
    listener->HearInsertions(false);
    auto* other = Make(nullptr, "Other", log);
    // Moving Inner takes the only remaining listener out of Holder, so Holder drops out of the
    // next notice as well. Inner's request travels with it and takes effect under Other.
    other->InsertComponent(inner);
    log.clear();
    Make(owner, "New2", log);
    EXPECT_EQ(log, (std::vector<std::string>{"Owner +"}));
    log.clear();
    Make(other, "New3", log);
    EXPECT_EQ(log, (std::vector<std::string>{"Inner +", "Other +"}));
    (void)deaf;
    Free(owner);
    Free(other);
}

TEST(Components, ManyPartnersOfOneComponentStayConsistent) {
    // Past the size at which a component indexes its partners: freeing some partners, then the component,
    // must leave no link behind on either side (AddressSanitizer sees any that dangles).
    std::vector<std::string> log;
    auto* target = Make(nullptr, "Target", log);
    std::vector<TWatcher*> watchers;
    for (int i = 0; i < 100; ++i) {
        auto* w = Make(nullptr, ('W' + std::to_string(i)).c_str(), log);
        target->FreeNotification(w);
        target->FreeNotification(w); // once only
        w->FWatched = target;
        watchers.push_back(w);
    }
    // Frees indexes 0, 3, ... 99, which is 34 of the 100 watchers, and empties their slots so that
    // the later loops skip them.
    for (int i = 0; i < 100; i += 3) {
        Free(watchers[static_cast<std::size_t>(i)]);
        watchers[static_cast<std::size_t>(i)] = nullptr;
    }
    // The link was made by calling the target, but is undone here from the watcher's side, so
    // either end must be able to remove it.
    watchers[1]->RemoveFreeNotification(target);
    log.clear();
    Free(target);
    int told = 0;
    for (auto* w : watchers) {
        if (w == nullptr) continue;
        if (w != watchers[1]) {
            EXPECT_EQ(w->FWatched, nullptr) << w->GetName();
            ++told;
        } else {
            // This watcher was never told, so it still holds the old address. The pointer is only
            // compared here, not followed.
            EXPECT_EQ(w->FWatched, target);
        }
    }
    // 100 watchers less 34 freed and one unlinked leaves 65. The count of log entries below must
    // match, which also proves that the repeated FreeNotification did not cause a second notice.
    EXPECT_EQ(told, 65);
    EXPECT_EQ(std::count_if(log.begin(), log.end(),
                            [](const std::string& s) { return s.find(" -Target") != std::string::npos; }),
              65);
    for (auto* w : watchers)
        if (w != nullptr) Free(w);
}

TEST(Components, FreeNotificationAcrossOwnersBothWays) {
    std::vector<std::string> log;
    auto* left = Make(nullptr, "Left", log);
    auto* right = Make(nullptr, "Right", log);
    auto* watcher = Make(left, "Watcher", log);
    auto* target = Make(right, "Target", log);
    // The two have different owners, so the sibling route cannot carry the removal and only this
    // link can.
    target->FreeNotification(watcher);
    watcher->FWatched = target;
    log.clear();
    Free(target);
    EXPECT_EQ(watcher->FWatched, nullptr);
    EXPECT_NE(std::find(log.begin(), log.end(), "Watcher -Target"), log.end());

    // The watcher going first leaves nothing dangling in the target's list.
    auto* target2 = Make(right, "Target2", log);
    target2->FreeNotification(watcher);
    Free(watcher);
    log.clear();
    Free(target2); // would touch the freed watcher if the link were kept
    EXPECT_EQ(log, (std::vector<std::string>{"Target2 freed destroying", "Right -Target2"}));
    target2 = nullptr;
    auto* t3 = Make(right, "T3", log);
    auto* w3 = Make(left, "W3", log);
    t3->FreeNotification(w3);
    t3->RemoveFreeNotification(w3);
    log.clear();
    Free(t3);
    EXPECT_EQ(std::find(log.begin(), log.end(), "W3 -T3"), log.end());
    Free(left);
    Free(right);
}

TEST(Components, NamesAreIdentifiersUniqueAmongTheOwnersComponents) {
    TComponent owner(nullptr);
    auto* a = new TComponent(&owner);
    auto* b = new TComponent(&owner);
    a->SetName("Edit1");
    // Names are compared without regard to case, so "EDIT1" clashes with "Edit1". The next two are
    // refused for a leading digit and for a space.
    EXPECT_THROW(b->SetName("EDIT1"), EComponentError);
    EXPECT_THROW(b->SetName("1Edit"), EComponentError);
    EXPECT_THROW(b->SetName("Edit 1"), EComponentError);
    b->SetName("Edit2");
    a->SetName("edit1"); // a change of case of its own name is no clash
    EXPECT_EQ(owner.FindComponent("EDIT1"), a);
    // An empty name is accepted, and it takes the old name out of the lookup.
    b->SetName("");
    EXPECT_EQ(owner.FindComponent("Edit2"), nullptr);
    // Owners with many components use an index; it must follow renames and removals.
    for (int i = 0; i < 100; ++i) (new TComponent(&owner))->SetName('C' + std::to_string(i));
    EXPECT_EQ(owner.FindComponent("c57")->GetName(), "C57");
    owner.FindComponent("C57")->SetName("Renamed");
    EXPECT_EQ(owner.FindComponent("C57"), nullptr);
    EXPECT_NE(owner.FindComponent("renamed"), nullptr);
    delete owner.FindComponent("Renamed");
    EXPECT_EQ(owner.FindComponent("Renamed"), nullptr);
    auto* clash = new TComponent(nullptr);
    clash->SetName("C10");
    // While it has no owner, the component may take any valid name, so the clash only shows on
    // insertion. The refused component stays with the test, which deletes it.
    EXPECT_THROW(owner.InsertComponent(clash), EComponentError);
    delete clash;
}

TEST(Components, LoadedClearsLoadingAndStateFlags) {
    TComponent c(nullptr);
    c.IncludeState(csLoading);
    EXPECT_TRUE(c.Is(csLoading));
    c.Loaded();
    EXPECT_FALSE(c.Is(csLoading));
    auto* child = new TComponent(&c);
    // The child already exists at this point, so the flag has to be passed down to owned
    // components.
    c.SetDesigning(true);
    EXPECT_TRUE(child->Is(csDesigning));
}

TEST(Strings, SortedAddIsCaseInsensitiveAndKeepsDuplicates) {
    TStringList l;
    l.SetSorted(true);
    // Equal strings keep the order in which they were added: "alpha" lands after "Alpha", and
    // "Beta" after "beta".
    for (const char* s : {"beta", "Alpha", "gamma", "alpha", "Beta"}) l.Add(s);
    EXPECT_EQ(l.ToVector(), (std::vector<std::string>{"Alpha", "alpha", "beta", "Beta", "gamma"}));
    EXPECT_EQ(l.IndexOf("GAMMA"), 4);
    // A sorted list chooses positions itself, so inserting at a given index throws.
    EXPECT_THROW(l.Insert(0, "x"), EStringListError);
    EXPECT_THROW(l.Get(5), EStringListError);
}

TEST(Strings, TextCommaTextAssignAndChangeEvents) {
    struct TSink : TObject {
        int changes = 0;
        void Changed(TObject*) { ++changes; }
    } sink;
    TStringList l;
    l.SetOnChange(TNotifyEvent(&sink, &TSink::Changed));
    // CR LF, a lone LF and a lone CR each end one line, and the last line needs no ending. GetText
    // then writes CR LF after every line, the last included.
    l.SetText("one\r\ntwo\nthree\rfour");
    EXPECT_EQ(sink.changes, 1); // one report for the whole update
    EXPECT_EQ(l.Count(), 4);
    EXPECT_EQ(l.GetText(), "one\r\ntwo\r\nthree\r\nfour\r\n");
    // Inside quotes a doubled quote stands for one, and the space after a comma is dropped.
    // Writing the list back quotes only the items that need it, so the result differs from the
    // input by that space.
    l.SetCommaText("a,\"b c\",\"d\"\"e\", f");
    EXPECT_EQ(l.ToVector(), (std::vector<std::string>{"a", "b c", "d\"e", "f"}));
    EXPECT_EQ(l.GetCommaText(), "a,\"b c\",\"d\"\"e\",f");
    TStringList copy;
    copy.Assign(&l);
    EXPECT_TRUE(copy.Equals(l));
    TComponent c(nullptr);
    EXPECT_THROW(copy.Assign(&c), EConvertError);
}

} // namespace components_test

namespace components_test {

class TFieldsForm : public TComponent {
    VCL_CLASS(TFieldsForm, TComponent)
public:
    using TComponent::TComponent;
    // Published under its own name below, so the library fills and clears it as an owned component
    // gains or loses the name "Button1".
    TComponent* Button1 = nullptr;
};
// clang-format off
VCL_PUBLISHED(TFieldsForm,
    Field("Button1", &TFieldsForm::Button1))
// clang-format on

TEST(Components, TheOwnersFieldFollowsItsComponentThroughRenameAndFree) {
    TFieldsForm form(nullptr);
    auto* button = new TComponent(&form);
    button->SetName("Button1");
    EXPECT_EQ(form.Button1, button);
    button->SetName("Other");
    EXPECT_EQ(form.Button1, nullptr);
    button->SetName("Button1");
    delete button; // the form must not keep a pointer to a freed component
    EXPECT_EQ(form.Button1, nullptr);
}

class TBig : public TComponent {
    VCL_CLASS(TBig, TComponent)
public:
    using TComponent::TComponent;
    Int64 FSize = 0;
};
// clang-format off
VCL_PUBLISHED(TBig,
    Property("Size", &TBig::FSize, &TBig::FSize).Default(0))
// clang-format on

TEST(Components, A64BitValueIsItsDefaultOnlyWhenAllOfItIs) {
    TBig big(nullptr);
    PPropInfo size = GetPropInfo(&big, "Size");
    EXPECT_TRUE(IsDefaultPropValue(&big, size));
    // The cast must come before the shift, as 1 << 32 overflows a 32-bit int. The value is
    // 4294967296, whose low half is 0, so a comparison cut to 32 bits would wrongly report the
    // default.
    big.FSize = Int64(1) << 32; // its low 32 bits are the default's
    EXPECT_FALSE(IsDefaultPropValue(&big, size));
}

} // namespace components_test

namespace components_test {

TEST(Components, AFreeNotificationSurvivesAMoveToAnotherOwner) {
    std::vector<std::string> log;
    auto* left = Make(nullptr, "Left", log);
    auto* right = Make(nullptr, "Right", log);
    auto* watcher = Make(left, "Watcher", log);
    auto* target = Make(left, "Target", log); // same owner first
    // As siblings, the two would hear of each other's removal without this link. It must still be
    // recorded, because after the move it is the only route by which the watcher learns that the
    // target is gone.
    target->FreeNotification(watcher);
    watcher->FWatched = target;
    right->InsertComponent(watcher); // the watcher moves; the removal notice is no destruction
    Free(target);
    EXPECT_EQ(watcher->FWatched, nullptr);
    Free(left);
    Free(right);
}

} // namespace components_test
