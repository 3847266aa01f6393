/*
 * Checks TCollection: ids and indexes of its items, moves within and between collections, change
 * reports, assignment and name paths. An item's id is fixed when it is created, while its index
 * follows its place. Changes reach the virtual Update, which a small subclass records; between
 * BeginUpdate and EndUpdate they are held back and then reported as one. Items belong to their
 * collection, so the tests do not free them, except where leaving by deletion is itself the point.
 */
#include <gtest/gtest.h>

#include <vcl/Collections.h>

#include "StreamTestClasses.h"

namespace collections_test {

using namespace vcl;
using streamtest::TStColumn;
using streamtest::TStControl;

// Counts what the collection reports: nil for the whole collection, else the item.
class TWatchedCollection : public TCollection {
    VCL_CLASS(TWatchedCollection, TCollection)
public:
    using TCollection::TCollection;
    // The pointers are kept for comparison and must not be followed, since an item may have been
    // deleted since.
    std::vector<TCollectionItem*> Updates;

protected:
    void Update(TCollectionItem* item) override { Updates.push_back(item); }
};

class TTouchyColumn : public TStColumn {
    VCL_CLASS(TTouchyColumn, TStColumn)
public:
    using TStColumn::TStColumn;
    // Makes an item report a change from outside. With false just this item has changed, so Update
    // gets the item and not nil.
    void Touch() { Changed(false); }
};

// clang-format off
VCL_PUBLISHED(TWatchedCollection)
VCL_PUBLISHED(TTouchyColumn)
// clang-format on

TEST(Collections, ItemsAreMadeOfTheItemClassWithIdsThatAreNeverReused) {
    TCollection columns(TStColumn::StaticClass());
    TCollectionItem* a = columns.Add();
    TCollectionItem* b = columns.Add();
    // Goes to the front but gets the next id, 2: the order is now first, a, b with ids 2, 0, 1.
    TCollectionItem* first = columns.Insert(0);
    ASSERT_NE(dynamic_cast<TStColumn*>(a), nullptr);
    EXPECT_EQ(columns.Count(), 3);
    EXPECT_EQ(columns.GetItem(0), first);
    EXPECT_EQ(first->GetIndex(), 0);
    EXPECT_EQ(b->GetIndex(), 2);
    EXPECT_EQ(std::vector<Integer>({a->GetID(), b->GetID(), first->GetID()}),
              std::vector<Integer>({0, 1, 2}));
    // Index 1 is a, whose id 0 goes with it. The next item gets 3 although just two are left, so
    // an id kept elsewhere cannot come to mean another item.
    columns.Delete(1);
    EXPECT_EQ(columns.Count(), 2);
    EXPECT_EQ(columns.Add()->GetID(), 3);
    EXPECT_EQ(columns.FindItemID(1), b);
    EXPECT_EQ(columns.FindItemID(0), nullptr);
    EXPECT_THROW(columns.GetItem(3), EListError);
    EXPECT_THROW(columns.Insert(9), EListError);
    // The item class is checked on construction, before any item is made.
    EXPECT_THROW(TCollection bad(TStControl::StaticClass()), EInvalidOperation);
}

TEST(Collections, ItemsMoveLeaveAndJoinThroughTheirOwnSetters) {
    TCollection one(TStColumn::StaticClass());
    TCollection two(TStColumn::StaticClass());
    auto* a = new TStColumn(&one); // joins from its constructor
    TCollectionItem* b = one.Add();
    TCollectionItem* c = one.Add();
    EXPECT_EQ(a->GetCollection(), &one);
    // From a, b, c this makes c, a, b; moving b to the front then gives b, c, a. With a gone to
    // the other collection and c deleted, b is left alone.
    c->SetIndex(0);
    EXPECT_EQ(one.GetItem(0), c);
    EXPECT_EQ(one.GetItem(2), b);
    b->SetIndex(-5); // clamped
    EXPECT_EQ(one.GetItem(0), b);
    a->SetCollection(&two);
    EXPECT_EQ(one.Count(), 2);
    EXPECT_EQ(two.GetItem(0), a);
    delete c; // an item freed on its own leaves its collection
    EXPECT_EQ(one.Count(), 1);
    EXPECT_EQ(one.GetItem(0), b);
}

TEST(Collections, ChangesAreReportedOnceAfterAnUpdate) {
    TWatchedCollection columns(TTouchyColumn::StaticClass());
    auto* item = static_cast<TTouchyColumn*>(columns.Add());
    EXPECT_EQ(columns.Updates, std::vector<TCollectionItem*>{nullptr});
    item->Touch();
    EXPECT_EQ(columns.Updates.back(), item);
    columns.Updates.clear();
    columns.BeginUpdate();
    columns.Add();
    columns.Add();
    item->Touch();
    // Deletes item, which was the first one added; the pointer must not be used after this.
    columns.Delete(0);
    EXPECT_TRUE(columns.Updates.empty());
    columns.EndUpdate();
    // Two additions, a touch and a deletion give one report, and it is nil because more than a
    // single item has changed.
    EXPECT_EQ(columns.Updates, std::vector<TCollectionItem*>{nullptr});
    columns.Updates.clear();
    columns.Clear();
    EXPECT_EQ(columns.Updates, std::vector<TCollectionItem*>{nullptr});
}

TEST(Collections, AssignCopiesEveryItemAndNamePathsNameTheOwnersProperty) {
    TComponent owner(nullptr);
    TStControl edit(&owner);
    edit.SetName("Edit1");
    TCollection* columns = edit.GetColumns();
    auto* a = static_cast<TStColumn*>(columns->Add());
    a->FWidth = 5;
    a->FTitle = "A";
    columns->Add();
    EXPECT_EQ(columns->GetNamePath(), "Edit1.Columns");
    EXPECT_EQ(columns->GetItem(1)->GetNamePath(), "Edit1.Columns[1]");

    TCollection copy(TStColumn::StaticClass());
    // Three items against two in the source: Assign has to replace the contents, not add to them
    // or leave a third behind.
    copy.Add();
    copy.Add();
    copy.Add();
    copy.Assign(columns);
    ASSERT_EQ(copy.Count(), 2);
    EXPECT_EQ(static_cast<TStColumn*>(copy.GetItem(0))->FWidth, 5);
    EXPECT_EQ(static_cast<TStColumn*>(copy.GetItem(0))->FTitle, "A");
    // This collection has no owner to name it, so the path falls back to the class name.
    EXPECT_EQ(copy.GetNamePath(), "TCollection");
    TStringList notACollection;
    EXPECT_THROW(copy.Assign(&notACollection), EConvertError);
}

} // namespace collections_test
