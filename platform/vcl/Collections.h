// Collections: lists of items of one class that a component publishes as a single property and that
// form files store inline ("Columns = <item Width = 40 end item Width = 60 end>").
//
// An item class derives from TCollectionItem, publishes its properties like any class and must be
// default-constructible (a constructor taking the collection with a default of nullptr will do), since
// the collection makes its items through the class record:
//
//     class TColumn : public TCollectionItem {
//         VCL_CLASS(TColumn, TCollectionItem)
//     public:
//         explicit TColumn(TCollection* collection = nullptr) : TCollectionItem(collection) {}
//         ...
//     };
//     FColumns = new TCollection(TColumn::StaticClass(), this);   // the grid frees it
#pragma once

#include <vector>

#include <vcl/Classes.h>

namespace vcl {

class TCollection;

class TCollectionItem : public TPersistent {
    VCL_CLASS(TCollectionItem, TPersistent)
public:
    TCollectionItem() = default;
    // Joins the collection (nil: none) as its last item.
    explicit TCollectionItem(TCollection* collection);
    // Leaves its collection.
    ~TCollectionItem() override;

    TCollection* GetCollection() const { return FCollection; }
    // Moves the item to the end of another collection, or out of any (nil).
    void SetCollection(TCollection* collection);
    // The position in the collection, -1 without one.
    int GetIndex() const;
    // Moves the item to that position (clamped to the collection's range).
    void SetIndex(int index);
    // A number given when the item joined its collection, never reused by that collection.
    Integer GetID() const { return FID; }
    // The name that a designer shows; the class name unless a descendant says better.
    virtual AnsiString GetDisplayName() const;
    // "Grid1.Columns[2]".
    AnsiString GetNamePath() const override;

protected:
    // Tells the collection that this item (or, with allItems, more than it) changed.
    void Changed(bool allItems);

private:
    friend class TCollection;
    TCollection* FCollection = nullptr;
    Integer FID = 0;
};

class TCollection : public TPersistent {
    VCL_CLASS(TCollection, TPersistent)
public:
    // itemClass must descend from TCollectionItem (EInvalidOperation otherwise). The owner is the
    // object that publishes the collection; it names the collection in GetNamePath.
    explicit TCollection(TClass itemClass, TPersistent* owner = nullptr);
    // Frees the items.
    ~TCollection() override;

    TClass ItemClass() const { return FItemClass; }
    TPersistent* GetOwner() const { return FOwner; }
    int Count() const { return static_cast<int>(FItems.size()); }
    // EListError for an index outside 0..Count-1.
    TCollectionItem* GetItem(int index) const;
    TCollectionItem* Items(int index) const { return GetItem(index); }
    // A new item of the item class at the end (Insert: at that position).
    TCollectionItem* Add();
    TCollectionItem* Insert(int index);
    // Frees the item at that position.
    void Delete(int index);
    // Frees every item.
    void Clear();
    TCollectionItem* FindItemID(Integer id) const;

    // Changes between BeginUpdate and the matching EndUpdate are reported once, at the end.
    void BeginUpdate();
    void EndUpdate();
    int UpdateCount() const { return FUpdateCount; }

    // From another collection: the same number of items, each assigned from its counterpart.
    void Assign(TPersistent* source) override;
    // The owner's name path and the name of the property that holds the collection ("Grid1.Columns").
    AnsiString GetNamePath() const override;

protected:
    // Called after a change outside BeginUpdate/EndUpdate: item is the one that changed, nil when the
    // whole collection did (items added, removed, moved).
    virtual void Update(TCollectionItem* item);
    void Changed();

private:
    friend class TCollectionItem;
    void InsertItem(TCollectionItem* item, int index);
    void RemoveItem(TCollectionItem* item);

    TClass FItemClass;
    TPersistent* FOwner;
    std::vector<TCollectionItem*> FItems;
    int FUpdateCount = 0;
    Integer FNextID = 0;
};

} // namespace vcl
