// The list view and the tree view, with the binary forms in which form files store their items.
#include <vcl/ComCtrls.h>
#include <vcl/ComCtrlsPeers.h>
#include <vcl/Filer.h>
#include <vcl/Input.h>

#include <cstring>

#include "ComCtrlsImageRefs.h"

namespace vcl {

// With this body the list view gets no peer: TListView::CreatePeer hands the null pointer on as it
// is.
std::unique_ptr<TListViewPeer> TWidgetSet::CreateListViewPeer(TListView&) {
    return nullptr;
}
std::unique_ptr<TTreeViewPeer> TWidgetSet::CreateTreeViewPeer(TTreeView&) {
    return nullptr;
}

// clang-format off
VCL_PUBLISHED(TListColumn,
    Property("Alignment", &TListColumn::GetAlignment, &TListColumn::SetAlignment).Default(taLeftJustify),
    Property("Caption",   &TListColumn::GetCaption,   &TListColumn::SetCaption),
    Property("Width",     &TListColumn::GetWidth,     &TListColumn::SetWidth).Default(50))

VCL_PUBLISHED(TListColumns)
VCL_PUBLISHED(TListItems)
VCL_PUBLISHED(TTreeNodes)

// Both views paint their own background: not their parent's colour.
VCL_PUBLISHED(TListView,
    Publish("Align"),
    Property("AllocBy",           &TListView::GetAllocBy,           &TListView::SetAllocBy).Default(0),
    Property("BorderStyle",       &TListView::GetBorderStyle,       &TListView::SetBorderStyle)
                                                                    .Type(TypeInfoBorderStyle()).Default(bsSingle),
    Property("Checkboxes",        &TListView::GetCheckboxes,        &TListView::SetCheckboxes).Default(false),
    Publish("Color"),
    Property("ColumnClick",       &TListView::GetColumnClick,       &TListView::SetColumnClick).Default(true),
    Property("Columns",           &TListView::GetColumns,           &TListView::SetColumns),
    Publish("Ctl3D"), Publish("DragCursor"), Publish("DragMode"), Publish("Enabled"), Publish("Font"),
    Property("GridLines",         &TListView::GetGridLines,         &TListView::SetGridLines).Default(false),
    Property("HideSelection",     &TListView::GetHideSelection,     &TListView::SetHideSelection).Default(true),
    Property("HotTrack",          &TListView::GetHotTrack,          &TListView::SetHotTrack).Default(false),
    Property("Items",             &TListView::GetItems,             &TListView::SetItems),
    Property("LargeImages",       &TListView::GetLargeImages,       &TListView::SetLargeImages)
                                                                    .Type(TypeInfoCustomImageList()),
    Property("MultiSelect",       &TListView::GetMultiSelect,       &TListView::SetMultiSelect).Default(false),
    Property("ReadOnly",          &TListView::GetReadOnly,          &TListView::SetReadOnly).Default(false),
    Property("RowSelect",         &TListView::GetRowSelect,         &TListView::SetRowSelect).Default(false),
    Publish("ParentColor").Default(false), Publish("ParentFont"), Publish("ParentShowHint"), Publish("PopupMenu"),
    Property("ShowColumnHeaders", &TListView::GetShowColumnHeaders, &TListView::SetShowColumnHeaders).Default(true),
    Publish("ShowHint"),
    Property("SmallImages",       &TListView::GetSmallImages,       &TListView::SetSmallImages)
                                                                    .Type(TypeInfoCustomImageList()),
    Property("SortType",          &TListView::GetSortType,          &TListView::SetSortType).Default(stNone),
    Property("StateImages",       &TListView::GetStateImages,       &TListView::SetStateImages)
                                                                    .Type(TypeInfoCustomImageList()),
    Publish("TabOrder"), Publish("TabStop").Default(true),
    Property("ViewStyle",         &TListView::GetViewStyle,         &TListView::SetViewStyle).Default(vsIcon),
    Publish("Visible"),
    Publish("OnClick"), Publish("OnDblClick"), Publish("OnDragDrop"), Publish("OnDragOver"), Publish("OnEndDrag"),
    Publish("OnEnter"), Publish("OnExit"), Publish("OnKeyDown"), Publish("OnKeyPress"), Publish("OnKeyUp"),
    Publish("OnMouseDown"), Publish("OnMouseMove"), Publish("OnMouseUp"), Publish("OnStartDrag"))

// The platform's form files store Indent always.
VCL_PUBLISHED(TTreeView,
    Publish("Align"),
    Property("AutoExpand",       &TTreeView::GetAutoExpand,       &TTreeView::SetAutoExpand).Default(false),
    Property("BorderStyle",      &TTreeView::GetBorderStyle,      &TTreeView::SetBorderStyle)
                                                                  .Type(TypeInfoBorderStyle()).Default(bsSingle),
    Property("ChangeDelay",      &TTreeView::GetChangeDelay,      &TTreeView::SetChangeDelay).Default(0),
    Publish("Color"), Publish("Ctl3D"), Publish("DragCursor"), Publish("DragMode"), Publish("Enabled"),
    Publish("Font"),
    Property("HideSelection",    &TTreeView::GetHideSelection,    &TTreeView::SetHideSelection).Default(true),
    Property("HotTrack",         &TTreeView::GetHotTrack,         &TTreeView::SetHotTrack).Default(false),
    Property("Images",           &TTreeView::GetImages,           &TTreeView::SetImages).Type(TypeInfoCustomImageList()),
    Property("Indent",           &TTreeView::GetIndent,           &TTreeView::SetIndent).NoDefault(),
    Property("Items",            &TTreeView::GetItems,            &TTreeView::SetItems),
    Publish("ParentColor").Default(false), Publish("ParentCtl3D"), Publish("ParentFont"), Publish("ParentShowHint"),
    Publish("PopupMenu"),
    Property("ReadOnly",         &TTreeView::GetReadOnly,         &TTreeView::SetReadOnly).Default(false),
    Property("RightClickSelect", &TTreeView::GetRightClickSelect, &TTreeView::SetRightClickSelect).Default(false),
    Property("RowSelect",        &TTreeView::GetRowSelect,        &TTreeView::SetRowSelect).Default(false),
    Property("ShowButtons",      &TTreeView::GetShowButtons,      &TTreeView::SetShowButtons).Default(true),
    Publish("ShowHint"),
    Property("ShowLines",        &TTreeView::GetShowLines,        &TTreeView::SetShowLines).Default(true),
    Property("ShowRoot",         &TTreeView::GetShowRoot,         &TTreeView::SetShowRoot).Default(true),
    Property("SortType",         &TTreeView::GetSortType,         &TTreeView::SetSortType).Default(stNone),
    Property("StateImages",      &TTreeView::GetStateImages,      &TTreeView::SetStateImages)
                                                                  .Type(TypeInfoCustomImageList()),
    Publish("TabOrder"), Publish("TabStop").Default(true),
    Property("ToolTips",         &TTreeView::GetToolTips,         &TTreeView::SetToolTips).Default(true),
    Publish("Visible"),
    Publish("OnClick"), Publish("OnDblClick"), Publish("OnDragDrop"), Publish("OnDragOver"), Publish("OnEndDrag"),
    Publish("OnEnter"), Publish("OnExit"), Publish("OnKeyDown"), Publish("OnKeyPress"), Publish("OnKeyUp"),
    Publish("OnMouseDown"), Publish("OnMouseMove"), Publish("OnMouseUp"), Publish("OnStartDrag"))
// clang-format on

VCL_REGISTER_CLASSES(TListView, TTreeView)

namespace {

// Reads the little-endian records of an item list, every read checked against the end.
class TRecordReader {
public:
    // Keeps a view of the bytes and the bare name pointer, copying neither, so both must outlive
    // the reader. The name only serves to open the error texts.
    TRecordReader(std::string_view bytes, const char* property) : FBytes(bytes), FProperty(property) {}

    Integer Int() {
        Integer v = 0;
        // Copied rather than read through a cast pointer, because the fields after a text may
        // start at any address. The bytes are taken in the host's own order, so this yields the
        // file's numbers on a little-endian host.
        std::memcpy(&v, Take(4).data(), 4);
        return v;
    }
    Byte Byte8() { return static_cast<Byte>(Take(1)[0]); }
    // A text of a length byte and that many bytes.
    AnsiString ShortStr() {
        // Byte8 casts to an unsigned byte before the value is widened, so a length of 200 stays
        // 200 where a signed char would turn negative and then huge.
        const std::size_t n = Byte8();
        return AnsiString(Take(n));
    }
    // A text of a length byte and that many UTF-16 code units.
    AnsiString WideStr() {
        // The length counts code units, not bytes: a length byte of 5 is followed by 10 bytes of
        // text.
        const std::size_t n = Byte8();
        const std::string_view raw = Take(n * 2);
        std::u16string wide(n, u'\0');
        // Each unit is put together low byte first, so AC 20 gives 0x20AC. The casts to Byte keep
        // bytes from 0x80 up from being sign-extended into the other half of the unit.
        for (std::size_t i = 0; i < n; ++i)
            wide[i] = static_cast<char16_t>(static_cast<Byte>(raw[2 * i]) |
                                            (static_cast<Byte>(raw[2 * i + 1]) << 8));
        return WideToAnsi(wide);
    }
    // A count of records of at least minSize bytes each that the rest can hold.
    std::size_t Count(std::size_t minSize) {
        const Integer n = Int();
        // The count is tested before anyone allocates for it, so a damaged count ends in a read
        // error and not in a giant vector. With 50 bytes left and a minimum of 21, two records
        // pass and three fail. Dividing, rather than multiplying the count, also rules out
        // overflow. It is an upper bound only; Take still checks each field.
        if (n < 0 || static_cast<std::size_t>(n) > Left() / minSize)
            Fail("holds " + std::to_string(n) + " records, more than its " + std::to_string(Left()) +
                 " bytes can");
        return static_cast<std::size_t>(n);
    }
    // FPos moves only in Take, after its check, so it never passes the end and this unsigned
    // difference cannot wrap.
    std::size_t Left() const { return FBytes.size() - FPos; }
    std::size_t Position() const { return FPos; }
    // The one way forward through the data; the other readers all come through here. The result
    // points into the source bytes and is valid only as long as they are.
    std::string_view Take(std::size_t n) {
        // Compared with what is left, since FPos + n could overflow. A failed read leaves FPos
        // alone, so the message names the byte at which the field starts.
        if (n > Left()) Fail("ends inside a record");
        const std::string_view s = FBytes.substr(FPos, n);
        FPos += n;
        return s;
    }
    // Builds texts such as "Items.Data: the data ends inside a record (byte 24)"; callers pass
    // only the middle part, worded to follow "the data". It never returns, so code after a call to
    // it may rely on the check having passed.
    [[noreturn]] void Fail(const std::string& what) const {
        throw EReadError(std::string(FProperty) + ": the data " + what + " (byte " + std::to_string(FPos) +
                         ")");
    }

private:
    std::string_view FBytes;
    std::size_t FPos = 0;
    const char* FProperty;
};

// The counterpart of TRecordReader::Int, with the same use of the host's byte order. It appends,
// so the caller decides when the buffer is emptied.
void PutInt(RawByteString& out, Integer v) {
    char b[4];
    std::memcpy(b, &v, 4);
    out.append(b, 4);
}

void PutShortStr(RawByteString& out, const AnsiString& s) {
    // One byte holds the length, so a longer text is cut to its first 255 bytes. Whoever writes a
    // record size must count the cut length, as WriteNodes does.
    const std::size_t n = std::min<std::size_t>(s.size(), 255);
    out.push_back(static_cast<char>(n));
    out.append(s, 0, n);
}

// Fixed part of a record: list item 20 bytes and the caption's length byte; tree node 28 and 1.
constexpr std::size_t ListItemMinSize = 21;
// Seven integers of 4 bytes (record size, four indexes, data pointer, child count) make 28, and an
// empty text still has its length byte. A value too large here would make Count refuse valid
// files.
constexpr std::size_t TreeNodeMinSize = 29;
// Deeper trees than this are refused rather than read with the stack.
constexpr int MaxTreeDepth = 512;

} // namespace

// ---------------------------------------------------------------------------------------------------
// List view

namespace input {
void ClickListItem(TListView& view, int index) {
    detail::Reach(view, "click an item of");
    // Checked here because SetItemIndex would quietly turn a bad index into "no selection" and the
    // click would go ahead.
    if (index < 0 || index >= view.GetItems()->Count())
        throw EStringListError("List index out of bounds (" + std::to_string(index) + ")");
    // Selected before the click, so that code run by Click already finds the new item index.
    view.SetItemIndex(index);
    view.Click();
}
} // namespace input

TListColumn::TListColumn(TCollection* collection) : TCollectionItem(collection) {}

void TListColumn::SetAlignment(TAlignment value) {
    // An unchanged value stops here, which spares the view a rebuild: a change passes through the
    // collection to TListColumns::Update, and that sends all the columns again.
    if (value == FAlignment) return;
    FAlignment = value;
    Changed(false);
}

void TListColumn::SetCaption(const AnsiString& value) {
    if (value == FCaption) return;
    FCaption = value;
    Changed(false);
}

void TListColumn::SetWidth(Integer value) {
    if (value == FWidth) return;
    FWidth = value;
    Changed(false);
}

void TListColumn::Assign(TPersistent* source) {
    auto* other = dynamic_cast<TListColumn*>(source);
    if (other == nullptr) {
        TCollectionItem::Assign(source);
        return;
    }
    // The fields are copied directly and reported once; going through the three setters could
    // report up to three times.
    FAlignment = other->FAlignment;
    FCaption = other->FCaption;
    FWidth = other->FWidth;
    Changed(false);
}

// A column without a caption falls back on the name the base class gives it, so the display name
// does not go blank for want of a caption.
AnsiString TListColumn::GetDisplayName() const {
    return FCaption.empty() ? TCollectionItem::GetDisplayName() : FCaption;
}

TListColumns::TListColumns(TListView* view) : TCollection(TListColumn::StaticClass(), view), FView(view) {}

// The item is not looked at: whichever column changed, the view sends the whole list, so adding,
// removing and editing take the same path.
void TListColumns::Update(TCollectionItem* item) {
    TCollection::Update(item);
    if (FView != nullptr) FView->ColumnsChanged();
}

const TListItem& TListItems::Item(int index) const {
    if (index < 0 || index >= Count())
        throw EListError("List index out of bounds (" + std::to_string(index) + ")");
    return FItems[static_cast<std::size_t>(index)];
}

int TListItems::Add(const TListItem& item) {
    FItems.push_back(item);
    Changed();
    return Count() - 1;
}

void TListItems::Put(int index, const TListItem& item) {
    // Called for its range check alone; it throws before the vector is touched. Delete does the
    // same.
    Item(index);
    FItems[static_cast<std::size_t>(index)] = item;
    Changed();
}

void TListItems::Delete(int index) {
    Item(index);
    // Later items move down by one. The view's selected index is not moved with them: ItemsChanged
    // only resets it when it falls past the end.
    FItems.erase(FItems.begin() + index);
    Changed();
}

void TListItems::Clear() {
    FItems.clear();
    Changed();
}

void TListItems::Assign(TPersistent* source) {
    auto* other = dynamic_cast<TListItems*>(source);
    if (other == nullptr) {
        TPersistent::Assign(source);
        return;
    }
    // The order matters: Changed clears the stored bytes, so they are copied from the source after
    // it. The copy then saves byte for byte as the source would. SetItems keeps an object from
    // being assigned to itself, which would lose those bytes.
    FItems = other->FItems;
    Changed();
    FStored = other->FStored;
    FStoredAsItemData = other->FStoredAsItemData;
}

void TListItems::Changed() {
    // Items changed in code are written anew, in the original layout.
    FStored.clear();
    FStoredAsItemData = false;
    if (FView != nullptr) FView->ItemsChanged();
}

void TListItems::ReadData(std::string_view bytes) {
    TRecordReader r(bytes, "Items.Data");
    r.Int(); // the size of the whole, which the records tell as well
    // The records are read into a local vector and moved into FItems at the end, so a read error
    // halfway leaves the present items as they were. Bytes after the last record are not looked
    // at.
    std::vector<TListItem> items(r.Count(ListItemMinSize));
    for (TListItem& item : items) {
        item.ImageIndex = r.Int();
        item.StateIndex = r.Int();
        item.OverlayIndex = r.Int();
        // A subitem takes at least its length byte, hence a minimum of 1. The pointer and the
        // caption are still unread at this point, so the bound is loose and the later reads catch
        // the rest.
        const std::size_t subItems = r.Count(1);
        r.Int(); // the item's data pointer, meaningless in a file
        item.Caption = r.ShortStr();
        for (std::size_t i = 0; i < subItems; ++i) item.SubItems.push_back(r.ShortStr());
    }
    FItems = std::move(items);
}

void TListItems::ReadItemData(std::string_view bytes) {
    TRecordReader r(bytes, "Items.ItemData");
    r.Byte8(); // the layout's version
    r.Int();   // the size of the whole
    // This layout has one more integer per item, the group, so its smallest record is 25 bytes:
    // six integers and a length byte.
    std::vector<TListItem> items(r.Count(ListItemMinSize + 4));
    for (TListItem& item : items) {
        item.ImageIndex = r.Int();
        item.StateIndex = r.Int();
        item.OverlayIndex = r.Int();
        const std::size_t subItems = r.Count(1);
        r.Int(); // the group
        r.Int(); // the item's data pointer
        item.Caption = r.WideStr();
        for (std::size_t i = 0; i < subItems; ++i) item.SubItems.push_back(r.WideStr());
    }
    FItems = std::move(items);
}

void TListItems::DefineProperties(TFiler& filer) {
    TPersistent::DefineProperties(filer);
    // Two properties can hold the items, and at most one of them is written: FStoredAsItemData
    // picks it. Whichever was read is kept in FStored and written back unchanged until Changed
    // drops it; from then on the items go out as Data. An empty list with nothing stored writes
    // neither.
    filer.DefineBinaryProperty(
        "Data",
        [this](std::string_view bytes) {
            // Read first, because it may throw; the stored bytes then still belong to the items
            // that are kept. The view is told directly and not through Changed, which is for edits
            // made in code.
            ReadData(bytes);
            if (FView != nullptr) FView->ItemsChanged();
            FStored = AnsiString(bytes);
            FStoredAsItemData = false;
        },
        [this](RawByteString& out) {
            if (!FStored.empty()) {
                out = FStored;
                return;
            }
            // The part after the size is built on its own, since the size comes first and is known
            // only at the end.
            RawByteString records;
            PutInt(records, Count());
            for (const TListItem& item : FItems) {
                PutInt(records, item.ImageIndex);
                PutInt(records, item.StateIndex);
                PutInt(records, item.OverlayIndex);
                PutInt(records, static_cast<Integer>(item.SubItems.size()));
                PutInt(records, 0);
                PutShortStr(records, item.Caption);
                for (const AnsiString& s : item.SubItems) PutShortStr(records, s);
            }
            out.clear();
            // The size counts its own 4 bytes. One item with the caption "Ab" and no subitems
            // gives 4 for the count, 20 for the integers and 3 for the text, so 27 bytes of
            // records and a size of 31.
            PutInt(out, static_cast<Integer>(records.size() + 4));
            out += records;
        },
        !FStoredAsItemData && (!FStored.empty() || !FItems.empty()));
    filer.DefineBinaryProperty(
        "ItemData",
        [this](std::string_view bytes) {
            ReadItemData(bytes);
            if (FView != nullptr) FView->ItemsChanged();
            FStored = AnsiString(bytes);
            FStoredAsItemData = true;
        },
        [this](RawByteString& out) { out = FStored; }, FStoredAsItemData && !FStored.empty());
}

TListView::TListView(TComponent* AOwner)
    : TWinControl(AOwner), FColumns(std::make_unique<TListColumns>(this)),
      FItems(std::make_unique<TListItems>(this)) {
    // TabStop and ParentColor are set to the defaults the published table declares. The two must
    // agree, because a property at its default is left out of the form file and comes back only
    // from here.
    SetBounds(0, 0, 250, 150);
    SetTabStop(true);
    SetParentColor(false);
}

// The body runs before the members are destroyed, so the update block is in place by the time
// FColumns goes. It is deliberately never ended.
TListView::~TListView() {
    // The columns are freed with the view; they must not report to it on the way.
    FColumns->BeginUpdate();
}

void TListView::SetColumns(TListColumns* value) {
    if (value != nullptr && value != FColumns.get()) FColumns->Assign(value);
}

void TListView::SetItems(TListItems* value) {
    if (value != nullptr && value != FItems.get()) FItems->Assign(value);
}

void TListView::SetItemIndex(Integer value) {
    // An index outside the list means no selection: with three items, 7 becomes -1. This comes
    // before the comparison, so a bad index while nothing is selected sends nothing to the peer.
    if (value < 0 || value >= FItems->Count()) value = -1;
    if (value == FItemIndex) return;
    FItemIndex = value;
    UpdatePeer<TListViewPeer>([&](TListViewPeer& p) { p.SetItemIndex(FItemIndex); });
}

// Like the other look setters, it sends the whole look each time, even when the value is the same.
void TListView::SetCheckboxes(bool value) {
    FCheckboxes = value;
    LookChanged();
}

void TListView::SetGridLines(bool value) {
    FGridLines = value;
    LookChanged();
}

void TListView::SetRowSelect(bool value) {
    FRowSelect = value;
    LookChanged();
}

void TListView::SetShowColumnHeaders(bool value) {
    FShowColumnHeaders = value;
    LookChanged();
}

void TListView::SetViewStyle(TViewStyle value) {
    FViewStyle = value;
    LookChanged();
}

// Shared by the three image properties; the field comes by reference so that it already holds the
// new value when Follow is given the current lists. A false result means there is nothing to
// follow or send.
void TListView::SetImageRef(TComponent*& field, TComponent* value) {
    if (!detail::SetImageReference(*this, field, value)) return;
    FImagesLink.Follow({FLargeImages, FSmallImages, FStateImages});
    ImagesChanged();
}

void TListView::SetLargeImages(TComponent* value) {
    SetImageRef(FLargeImages, value);
}

void TListView::SetSmallImages(TComponent* value) {
    SetImageRef(FSmallImages, value);
}

void TListView::SetStateImages(TComponent* value) {
    SetImageRef(FStateImages, value);
}

void TListView::Notification(TComponent* AComponent, TOperation Operation) {
    TWinControl::Notification(AComponent, Operation);
    if (Operation != opRemove) return;
    // The fields are passed by address so that references to the removed component can be dropped.
    // Follow then gets the lists that remain, and a view being destroyed no longer updates its
    // peer.
    if (!detail::ForgetImageReference(AComponent, {&FLargeImages, &FSmallImages, &FStateImages})) return;
    FImagesLink.Follow({FLargeImages, FSmallImages, FStateImages});
    if (!Is(csDestroying)) ImagesChanged();
}

void TListView::Loaded() {
    TWinControl::Loaded();
    ImagesChanged();
}

void TListView::ImagesChanged() const {
    UpdatePeer<TListViewPeer>([&](TListViewPeer& p) {
        // The peer takes the small list before the large one, the reverse of the order used for
        // Follow above.
        p.SetImageLists(ImageListOf(FSmallImages), ImageListOf(FLargeImages), ImageListOf(FStateImages));
    });
}

void TListView::ColumnsChanged() {
    UpdatePeer<TListViewPeer>([&](TListViewPeer& p) {
        std::vector<TListViewColumn> columns;
        for (int i = 0; i < FColumns->Count(); ++i) {
            const TListColumn* c = FColumns->Items(i);
            columns.push_back({c->GetCaption(), c->GetWidth(), c->GetAlignment()});
        }
        p.SetColumns(columns);
    });
}

void TListView::ItemsChanged() {
    // A selection past the new end is dropped before anything is sent. One still in range keeps
    // its number, not its item: with item 1 selected, deleting item 0 leaves 1 selected, now the
    // item that followed.
    if (FItemIndex >= FItems->Count()) FItemIndex = -1;
    UpdatePeer<TListViewPeer>([&](TListViewPeer& p) {
        p.SetItems(FItems->ToVector());
        // Sent after the items, because the index refers to the new list.
        p.SetItemIndex(FItemIndex);
    });
}

void TListView::LookChanged() const {
    UpdatePeer<TListViewPeer>([&](TListViewPeer& p) {
        // Four booleans stand side by side here, so a swapped pair would still compile; keep to
        // the order of the peer's parameters.
        p.SetLook(FViewStyle, FGridLines, FRowSelect, FShowColumnHeaders, FCheckboxes);
    });
}

std::unique_ptr<TControlPeer> TListView::CreatePeer() {
    return WidgetSet().CreateListViewPeer(*this);
}

// Sends the full state to a new peer, so values set before it existed reach it too. A new kind of
// state needs a line here as well as in its setter.
void TListView::InitializePeer() {
    TWinControl::InitializePeer();
    LookChanged();
    ImagesChanged();
    ColumnsChanged();
    ItemsChanged();
}

// ---------------------------------------------------------------------------------------------------
// Tree view

namespace {

// Reads one list of siblings, each followed directly by its own subtree, and calls itself for the
// children. Leaves make that call too, with a count of 0, so 512 levels pass (depths 0 to 511)
// while a node at depth 512 fails on its call with 513.
void ReadNodes(TRecordReader& r, std::vector<TTreeNode>& nodes, std::size_t count, int depth) {
    if (depth > MaxTreeDepth) r.Fail("nests deeper than " + std::to_string(MaxTreeDepth) + " levels");
    nodes.resize(count);
    for (TTreeNode& node : nodes) {
        const Integer size = r.Int();
        // Taken after the size field, because the size does not count itself.
        const std::size_t start = r.Position();
        node.ImageIndex = r.Int();
        node.SelectedIndex = r.Int();
        node.StateIndex = r.Int();
        node.OverlayIndex = r.Int();
        r.Int(); // the node's data pointer, meaningless in a file
        const std::size_t children = r.Count(TreeNodeMinSize);
        node.Text = r.ShortStr();
        // A record longer than its fields (a later layout's additions) is skipped to its end.
        const std::size_t used = r.Position() - start;
        // The test precedes the subtraction below, which is unsigned and would wrap. A size of 29
        // with 29 bytes used skips nothing; 33 skips 4. The children lie outside the size and are
        // read afterwards.
        if (size < 0 || static_cast<std::size_t>(size) < used)
            r.Fail("has a node record shorter than its fields");
        r.Take(static_cast<std::size_t>(size) - used);
        ReadNodes(r, node.Children, children, depth + 1);
    }
}

void WriteNodes(RawByteString& out, const std::vector<TTreeNode>& nodes) {
    for (const TTreeNode& node : nodes) {
        // Six integers follow the size, 24 bytes, then the length byte and the text as PutShortStr
        // cuts it. "Root" gives 29; a text of 300 bytes gives 280, not 325, which would make the
        // reader skip into the next record.
        PutInt(out, static_cast<Integer>(24 + 1 + std::min<std::size_t>(node.Text.size(), 255)));
        PutInt(out, node.ImageIndex);
        PutInt(out, node.SelectedIndex);
        PutInt(out, node.StateIndex);
        PutInt(out, node.OverlayIndex);
        PutInt(out, 0);
        PutInt(out, static_cast<Integer>(node.Children.size()));
        PutShortStr(out, node.Text);
        WriteNodes(out, node.Children);
    }
}

// Counts nodes of every level: two roots, one of them with three children, give 5. The count
// written to Data is of the roots alone.
int CountNodes(const std::vector<TTreeNode>& nodes) {
    int n = 0;
    for (const TTreeNode& node : nodes) n += 1 + CountNodes(node.Children);
    return n;
}

} // namespace

void TTreeNodes::SetRoots(std::vector<TTreeNode> roots) {
    FRoots = std::move(roots);
    // Both stored forms describe the old nodes, so they go; the next save is then built from
    // FRoots.
    FData.clear();
    FNodeData.clear();
    if (FView != nullptr) FView->NodesChanged();
}

int TTreeNodes::Count() const {
    return CountNodes(FRoots);
}

void TTreeNodes::Assign(TPersistent* source) {
    auto* other = dynamic_cast<TTreeNodes*>(source);
    if (other == nullptr) {
        TPersistent::Assign(source);
        return;
    }
    // SetRoots receives a copy of the nodes and clears the stored bytes, so those are taken over
    // only afterwards.
    SetRoots(other->FRoots);
    FData = other->FData;
    FNodeData = other->FNodeData;
}

void TTreeNodes::ReadData(std::string_view bytes) {
    TRecordReader r(bytes, "Items.Data");
    std::vector<TTreeNode> roots;
    // The roots have no record of their own, only a leading count. As with the list, FRoots is
    // replaced only once the whole tree has been read.
    ReadNodes(r, roots, r.Count(TreeNodeMinSize), 0);
    FRoots = std::move(roots);
}

void TTreeNodes::DefineProperties(TFiler& filer) {
    TPersistent::DefineProperties(filer);
    // Data is written only while there is no NodeData, so a file never gets both. Bytes that were
    // read go back as they came; otherwise the root count and the nodes are written, here without
    // a total size in front.
    filer.DefineBinaryProperty(
        "Data",
        [this](std::string_view bytes) {
            ReadData(bytes);
            if (FView != nullptr) FView->NodesChanged();
            FData = AnsiString(bytes);
        },
        [this](RawByteString& out) {
            if (!FData.empty()) {
                out = FData;
                return;
            }
            out.clear();
            PutInt(out, static_cast<Integer>(FRoots.size()));
            WriteNodes(out, FRoots);
        },
        FNodeData.empty() && (!FData.empty() || !FRoots.empty()));
    // These bytes are kept as they are and written back unchanged; they are not turned into nodes
    // here. SetRoots discards them.
    filer.DefineBinaryProperty(
        "NodeData", [this](std::string_view bytes) { FNodeData = AnsiString(bytes); },
        [this](RawByteString& out) { out = FNodeData; }, !FNodeData.empty());
}

TTreeView::TTreeView(TComponent* AOwner) : TWinControl(AOwner), FItems(std::make_unique<TTreeNodes>(this)) {
    SetBounds(0, 0, 121, 97);
    SetTabStop(true);
    SetParentColor(false);
}

TTreeView::~TTreeView() = default;

void TTreeView::SetItems(TTreeNodes* value) {
    if (value != nullptr && value != FItems.get()) FItems->Assign(value);
}

void TTreeView::SetImageRef(TComponent*& field, TComponent* value) {
    if (!detail::SetImageReference(*this, field, value)) return;
    FImagesLink.Follow({FImages, FStateImages});
    ImagesChanged();
}

void TTreeView::SetImages(TComponent* value) {
    SetImageRef(FImages, value);
}

void TTreeView::SetStateImages(TComponent* value) {
    SetImageRef(FStateImages, value);
}

void TTreeView::Notification(TComponent* AComponent, TOperation Operation) {
    TWinControl::Notification(AComponent, Operation);
    if (Operation != opRemove) return;
    if (!detail::ForgetImageReference(AComponent, {&FImages, &FStateImages})) return;
    FImagesLink.Follow({FImages, FStateImages});
    // As in the list view, the peer is left alone once destruction has begun, though the reference
    // is dropped and Follow is called in either case.
    if (!Is(csDestroying)) ImagesChanged();
}

void TTreeView::Loaded() {
    TWinControl::Loaded();
    ImagesChanged();
}

void TTreeView::ImagesChanged() const {
    UpdatePeer<TTreeViewPeer>(
        [&](TTreeViewPeer& p) { p.SetImageLists(ImageListOf(FImages), ImageListOf(FStateImages)); });
}

void TTreeView::SetIndent(Integer value) {
    FIndent = value;
    LookChanged();
}

void TTreeView::SetShowButtons(bool value) {
    FShowButtons = value;
    LookChanged();
}

void TTreeView::SetShowLines(bool value) {
    FShowLines = value;
    LookChanged();
}

void TTreeView::SetShowRoot(bool value) {
    FShowRoot = value;
    LookChanged();
}

void TTreeView::NodesChanged() {
    // The whole tree is sent for any change; there is no update of single nodes.
    UpdatePeer<TTreeViewPeer>([&](TTreeViewPeer& p) { p.SetNodes(FItems->Roots()); });
}

void TTreeView::LookChanged() const {
    UpdatePeer<TTreeViewPeer>(
        [&](TTreeViewPeer& p) { p.SetLook(FShowLines, FShowRoot, FShowButtons, FIndent); });
}

std::unique_ptr<TControlPeer> TTreeView::CreatePeer() {
    return WidgetSet().CreateTreeViewPeer(*this);
}

// Sends everything the peer shows after the base class has set it up; the single setters send only
// their own part.
void TTreeView::InitializePeer() {
    TWinControl::InitializePeer();
    LookChanged();
    ImagesChanged();
    NodesChanged();
}

} // namespace vcl
