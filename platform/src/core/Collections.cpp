/*
 * Keeps an ordered list of items that a collection owns, and calls the collection's Update when
 * the list or an item changes. An item and its collection point at each other; InsertItem and
 * RemoveItem set both sides together, and the collection's destructor cuts them itself. Changes
 * made between BeginUpdate and EndUpdate are held back until the outermost EndUpdate, which sends
 * one Update for the whole collection.
 */
#include <vcl/Collections.h>

#include <algorithm>

namespace vcl {

// clang-format off
VCL_PUBLISHED(TCollectionItem)
VCL_PUBLISHED(TCollection)
// clang-format on

// ---------------------------------------------------------------------------------------------------
// TCollectionItem

TCollectionItem::TCollectionItem(TCollection* collection) {
    SetCollection(collection);
}

TCollectionItem::~TCollectionItem() {
    // The item takes itself off the list here, which is why Delete and Clear need only free it.
    if (FCollection != nullptr) FCollection->RemoveItem(this);
}

// Leaves the old collection before joining the new one at its end. The item gets a new FID there,
// because InsertItem numbers each arrival.
void TCollectionItem::SetCollection(TCollection* collection) {
    if (collection == FCollection) return;
    if (FCollection != nullptr) FCollection->RemoveItem(this);
    if (collection != nullptr) collection->InsertItem(this, collection->Count());
}

int TCollectionItem::GetIndex() const {
    if (FCollection == nullptr) return -1;
    const auto& items = FCollection->FItems;
    auto it = std::find(items.begin(), items.end(), this);
    return it == items.end() ? -1 : static_cast<int>(it - items.begin());
}

void TCollectionItem::SetIndex(int index) {
    const int current = GetIndex();
    if (current < 0) return;
    auto& items = FCollection->FItems;
    // An index outside the list is moved to the nearest end instead of being refused.
    index = std::clamp(index, 0, static_cast<int>(items.size()) - 1);
    if (index == current) return;
    // The target is the position after the removal: with A B C D, moving A to 2 gives B C D, then
    // B C A D.
    items.erase(items.begin() + current);
    items.insert(items.begin() + index, this);
    Changed(true);
}

AnsiString TCollectionItem::GetDisplayName() const {
    return ClassName().Str();
}

AnsiString TCollectionItem::GetNamePath() const {
    if (FCollection == nullptr) return ClassName().Str();
    return FCollection->GetNamePath() + "[" + IntToStr(GetIndex()) + "]";
}

// A null argument to Update stands for the whole collection, otherwise the changed item is passed.
// During an update block nothing is noted here, since the last EndUpdate reports everything
// anyway.
void TCollectionItem::Changed(bool allItems) {
    if (FCollection != nullptr && FCollection->FUpdateCount == 0)
        FCollection->Update(allItems ? nullptr : this);
}

// ---------------------------------------------------------------------------------------------------
// TCollection

TCollection::TCollection(TClass itemClass, TPersistent* owner) : FItemClass(itemClass), FOwner(owner) {
    if (itemClass == nullptr || !itemClass->InheritsFrom(TCollectionItem::StaticClass())) {
        throw EInvalidOperation("A collection holds items of a TCollectionItem class, not of " +
                                (itemClass ? itemClass->ClassName().Str() : std::string("nil")));
    }
}

TCollection::~TCollection() {
    // The items leave quietly: no Update for a collection that is going away.
    FUpdateCount = 1;
    while (!FItems.empty()) {
        TCollectionItem* item = FItems.back();
        FItems.pop_back();
        // With the link cut first, the item's destructor does not call back into a collection that
        // is half gone.
        item->FCollection = nullptr;
        Free(item);
    }
}

TCollectionItem* TCollection::GetItem(int index) const {
    if (index < 0 || index >= Count())
        throw EListError("Collection index out of bounds (" + IntToStr(index) + ")");
    return FItems[static_cast<std::size_t>(index)];
}

TCollectionItem* TCollection::Add() {
    return Insert(Count());
}

TCollectionItem* TCollection::Insert(int index) {
    if (index < 0 || index > Count())
        throw EListError("Collection index out of bounds (" + IntToStr(index) + ")");
    TObject* object = FItemClass->CreateInstance(nullptr);
    auto* item = dynamic_cast<TCollectionItem*>(object);
    if (item == nullptr) {
        Free(object);
        throw EInvalidOperation("Class " + FItemClass->ClassName().Str() +
                                " made an object that is no collection item");
    }
    // An item's constructor may already have joined a collection; it ends up in this one.
    if (item->FCollection != nullptr) item->FCollection->RemoveItem(item);
    InsertItem(item, index);
    return item;
}

void TCollection::Delete(int index) {
    Free(GetItem(index));
}

void TCollection::Clear() {
    if (FItems.empty()) return;
    BeginUpdate();
    try {
        while (!FItems.empty()) Free(FItems.back());
    } catch (...) {
        // The count has to be balanced on failure too, or the collection would send no Update from
        // then on.
        EndUpdate();
        throw;
    }
    EndUpdate();
}

TCollectionItem* TCollection::FindItemID(Integer id) const {
    for (TCollectionItem* item : FItems)
        if (item->FID == id) return item;
    return nullptr;
}

void TCollection::BeginUpdate() {
    ++FUpdateCount;
}

void TCollection::EndUpdate() {
    // A call without a matching BeginUpdate is ignored, so the count cannot drop below zero.
    if (FUpdateCount == 0) return;
    if (--FUpdateCount == 0) Changed();
}

void TCollection::Assign(TPersistent* source) {
    auto* other = dynamic_cast<TCollection*>(source);
    if (other == nullptr) {
        TPersistent::Assign(source);
        return;
    }
    if (other == this) return;
    // Clear opens its own block inside this one, so the count goes 1, 2, 1 and the emptied list is
    // not reported; the single Update follows the last copied item.
    BeginUpdate();
    try {
        Clear();
        for (TCollectionItem* item : other->FItems) Add()->Assign(item);
    } catch (...) {
        EndUpdate();
        throw;
    }
    EndUpdate();
}

AnsiString TCollection::GetNamePath() const {
    if (FOwner == nullptr) return ClassName().Str();
    const AnsiString ownerPath = FOwner->GetNamePath();
    // Looks for the owner's published property that holds this very collection, which gives a path
    // such as Owner.Items; if none does, the class name takes the property's place.
    for (PPropInfo p : FOwner->ClassType()->Properties(TTypeKinds{tkClass})) {
        if (GetObjectProp(FOwner, p) == this)
            return ownerPath.empty() ? p->Name.Str() : ownerPath + "." + p->Name.Str();
    }
    return ownerPath.empty() ? ClassName().Str() : ownerPath + "." + ClassName().Str();
}

void TCollection::Update(TCollectionItem*) {}

void TCollection::Changed() {
    if (FUpdateCount == 0) Update(nullptr);
}

// No check of the item's class here: an item that joins from its own constructor is not yet of its
// final class.
void TCollection::InsertItem(TCollectionItem* item, int index) {
    // The index must already lie between 0 and the item count. FNextID is not turned back when
    // items leave, so an ID differs from the item's position.
    FItems.insert(FItems.begin() + index, item);
    item->FCollection = this;
    item->FID = FNextID++;
    Changed();
}

void TCollection::RemoveItem(TCollectionItem* item) {
    auto it = std::find(FItems.begin(), FItems.end(), item);
    if (it == FItems.end()) return;
    FItems.erase(it);
    item->FCollection = nullptr;
    Changed();
}

} // namespace vcl
