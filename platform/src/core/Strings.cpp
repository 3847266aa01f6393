/*
 * Keeps a list of strings, each with an attached object. The base class builds its bulk operations
 * from a few primitives such as Get, Insert and Delete; the list class stores items in a vector
 * and can hold them in sorted order. Edits of that vector run between Changing and Changed, which
 * raise events while the update count is zero. BeginUpdate and EndUpdate nest, so a batch raises
 * one pair of events instead of one per line. Sorting and searching share one comparison, which is
 * why changing case sensitivity has to reorder a sorted list.
 */
#include <vcl/Classes.h>

#include <algorithm>

namespace vcl {

// clang-format off
VCL_PUBLISHED(TStrings)
// clang-format on
// clang-format off
VCL_PUBLISHED(TStringList,
    Property("Sorted",     &TStringList::GetSorted,     &TStringList::SetSorted).Default(false),
    Property("Duplicates", &TStringList::GetDuplicates, &TStringList::SetDuplicates).Default(dupAccept),
    Event("OnChange",      &TStringList::FOnChange),
    Event("OnChanging",    &TStringList::FOnChanging))
// clang-format on

// ---------------------------------------------------------------------------------------------------
// TStrings

void TStrings::Put(int index, const AnsiString& s) {
    // Replacing is a delete plus an insert, and the new line starts without an object, so the old
    // object is saved first and attached again.
    TObject* o = GetObject(index);
    BeginUpdate();
    Delete(index);
    Insert(index, s);
    PutObject(index, o);
    EndUpdate();
}

// The base class stores no objects: reading gives null and PutObject drops its argument, so list
// kinds without objects still work with AddObject, Move and the rest.
TObject* TStrings::GetObject(int) const {
    return nullptr;
}
void TStrings::PutObject(int, TObject*) {}

int TStrings::Add(const AnsiString& s) {
    const int at = Count();
    Insert(at, s);
    return at;
}

int TStrings::AddObject(const AnsiString& s, TObject* object) {
    // The index must come from Add, because a sorted list picks the position itself.
    const int at = Add(s);
    PutObject(at, object);
    return at;
}

void TStrings::AddStrings(const TStrings& strings) {
    BeginUpdate();
    for (int i = 0; i < strings.Count(); ++i) AddObject(strings.Get(i), strings.GetObject(i));
    EndUpdate();
}

void TStrings::Exchange(int a, int b) {
    BeginUpdate();
    // Both lines are copied out first, since the first Put overwrites line a.
    const AnsiString sa = Get(a), sb = Get(b);
    TObject *oa = GetObject(a), *ob = GetObject(b);
    Put(a, sb);
    PutObject(a, ob);
    Put(b, sa);
    PutObject(b, oa);
    EndUpdate();
}

// The target index counts after the removal: with A, B, C, D, moving 0 to 2 leaves B, C, D and
// then gives B, C, A, D.
void TStrings::Move(int from, int to) {
    if (from == to) return;
    BeginUpdate();
    const AnsiString s = Get(from);
    TObject* o = GetObject(from);
    Delete(from);
    Insert(to, s);
    PutObject(to, o);
    EndUpdate();
}

int TStrings::IndexOf(std::string_view s) const {
    for (int i = 0; i < Count(); ++i)
        if (SameText(Get(i), s)) return i;
    return -1;
}

int TStrings::IndexOfObject(const TObject* object) const {
    for (int i = 0; i < Count(); ++i)
        if (GetObject(i) == object) return i;
    return -1;
}

// The last line gets a line break too, so "a" and "b" become "a\r\nb\r\n". SetText adds no empty
// line for that final break, so the pair round-trips.
AnsiString TStrings::GetText() const {
    AnsiString out;
    for (int i = 0; i < Count(); ++i) {
        out += Get(i);
        out += "\r\n";
    }
    return out;
}

void TStrings::SetText(std::string_view text) {
    BeginUpdate();
    Clear();
    std::size_t i = 0;
    while (i < text.size()) {
        std::size_t j = i;
        while (j < text.size() && text[j] != '\r' && text[j] != '\n') ++j;
        Add(AnsiString(text.substr(i, j - i)));
        // Testing CR before LF makes CR LF one break, while a lone CR or LF also ends a line.
        // "a\n\nb" gives three lines, the middle one empty.
        if (j < text.size() && text[j] == '\r') ++j;
        if (j < text.size() && text[j] == '\n') ++j;
        i = j;
    }
    EndUpdate();
}

AnsiString TStrings::GetCommaText() const {
    AnsiString out;
    for (int i = 0; i < Count(); ++i) {
        if (i > 0) out += ',';
        const AnsiString s = Get(i);
        // An empty string is quoted so that a list with one empty line gives "" in quotes, while
        // an empty list gives no text at all.
        const bool quote = s.empty() || s.find_first_of(" ,\"\t") != AnsiString::npos;
        if (!quote) {
            out += s;
            continue;
        }
        out += '"';
        for (char c : s) {
            if (c == '"') out += '"';
            out += c;
        }
        out += '"';
    }
    return out;
}

// Blanks separate items just as commas do: the text a b,"c d", gives a, b, c d and an empty item.
// Inside quotes both are ordinary characters.
void TStrings::SetCommaText(std::string_view text) {
    BeginUpdate();
    Clear();
    std::size_t i = 0;
    auto skipBlanks = [&] {
        while (i < text.size() && static_cast<unsigned char>(text[i]) <= ' ') ++i;
    };
    skipBlanks();
    while (i < text.size()) {
        AnsiString item;
        if (text[i] == '"') {
            ++i;
            while (i < text.size()) {
                if (text[i] == '"') {
                    // A doubled quote stands for one quote character; a single one closes the
                    // item. Without a closing quote the item runs to the end of the text.
                    if (i + 1 < text.size() && text[i + 1] == '"') {
                        item += '"';
                        i += 2;
                        continue;
                    }
                    ++i;
                    break;
                }
                item += text[i++];
            }
        } else {
            while (i < text.size() && text[i] != ',' && static_cast<unsigned char>(text[i]) > ' ')
                item += text[i++];
        }
        Add(item);
        skipBlanks();
        if (i < text.size() && text[i] == ',') {
            ++i;
            skipBlanks();
            // A comma at the very end announces one more, empty item, which the loop condition
            // would otherwise miss.
            if (i == text.size()) Add("");
        }
    }
    EndUpdate();
}

std::vector<AnsiString> TStrings::ToVector() const {
    std::vector<AnsiString> v;
    v.reserve(static_cast<std::size_t>(Count()));
    for (int i = 0; i < Count(); ++i) v.push_back(Get(i));
    return v;
}

void TStrings::Assign(TPersistent* source) {
    if (auto* other = dynamic_cast<TStrings*>(source)) {
        // Clear would empty the source as well if a list were assigned to itself.
        if (other == this) return;
        BeginUpdate();
        Clear();
        AddStrings(*other);
        EndUpdate();
        return;
    }
    TPersistent::Assign(source);
}

// Compares the strings position by position; attached objects play no part.
bool TStrings::Equals(const TStrings& other) const {
    if (Count() != other.Count()) return false;
    for (int i = 0; i < Count(); ++i)
        if (Get(i) != other.Get(i)) return false;
    return true;
}

void TStrings::BeginUpdate() {
    // The hook runs before the count rises, so Changing still sees zero and raises its event.
    if (FUpdateCount == 0) SetUpdateState(true);
    ++FUpdateCount;
}

void TStrings::EndUpdate() {
    if (FUpdateCount == 0) return;
    // The count drops first, so Changed sees zero at the outermost level. A call without a
    // matching BeginUpdate is ignored.
    if (--FUpdateCount == 0) SetUpdateState(false);
}

void TStrings::SetUpdateState(bool) {}

// ---------------------------------------------------------------------------------------------------
// TStringList

TStringList::TStringList(std::initializer_list<AnsiString> items) {
    for (const auto& s : items) Add(s);
}

void TStringList::CheckIndex(int index, bool forInsert) const {
    // Inserting may also name the position just past the end, which appends.
    const int limit = forInsert ? Count() : Count() - 1;
    if (index < 0 || index > limit)
        throw EStringListError("List index out of bounds (" + IntToStr(index) + ")");
}

AnsiString TStringList::Get(int index) const {
    return At(index);
}

// The reference points into the vector and is good only until the list is next modified.
const AnsiString& TStringList::At(int index) const {
    CheckIndex(index);
    return FItems[static_cast<std::size_t>(index)].S;
}

void TStringList::Put(int index, const AnsiString& s) {
    // New text at a fixed position could break the order that Find relies on.
    if (FSorted) throw EStringListError("Operation not allowed on sorted list");
    CheckIndex(index);
    Changing();
    FItems[static_cast<std::size_t>(index)].S = s;
    Changed();
}

TObject* TStringList::GetObject(int index) const {
    CheckIndex(index);
    return FItems[static_cast<std::size_t>(index)].Object;
}

void TStringList::PutObject(int index, TObject* object) {
    CheckIndex(index);
    Changing();
    FItems[static_cast<std::size_t>(index)].Object = object;
    Changed();
}

void TStringList::Insert(int index, const AnsiString& s) {
    if (FSorted) throw EStringListError("Operation not allowed on sorted list");
    CheckIndex(index, true);
    Changing();
    FItems.insert(FItems.begin() + index, TItem{s, nullptr});
    Changed();
}

void TStringList::Delete(int index) {
    CheckIndex(index);
    Changing();
    FItems.erase(FItems.begin() + index);
    Changed();
}

void TStringList::Clear() {
    // Clearing an empty list raises no events.
    if (FItems.empty()) return;
    Changing();
    FItems.clear();
    Changed();
}

// An unsorted list appends and ignores the duplicates setting. A sorted one inserts where Find
// points; with dupIgnore it returns the existing line's index and changes nothing.
int TStringList::Add(const AnsiString& s) {
    int at = Count();
    if (FSorted) {
        if (Find(s, at)) {
            if (FDuplicates == dupIgnore) return at;
            if (FDuplicates == dupError) throw EStringListError("String list does not allow duplicates");
            // keep duplicates in the order they came: after the equal ones
            while (at < Count() && Compare(FItems[static_cast<std::size_t>(at)].S, s) == 0) ++at;
        }
    }
    Changing();
    FItems.insert(FItems.begin() + at, TItem{s, nullptr});
    Changed();
    return at;
}

void TStringList::Exchange(int a, int b) {
    CheckIndex(a);
    CheckIndex(b);
    Changing();
    std::swap(FItems[static_cast<std::size_t>(a)], FItems[static_cast<std::size_t>(b)]);
    Changed();
}

int TStringList::Compare(std::string_view a, std::string_view b) const {
    return FCaseSensitive ? CompareStr(a, b) : CompareText(a, b);
}

// Binary search that keeps going left after a match, so index ends at the first equal item. In a,
// b, b, c a search for b hits 1, then looks at 0 and ends with index 1. Without a match, index is
// where s belongs, 0 for an empty list.
bool TStringList::Find(std::string_view s, int& index) const {
    int lo = 0, hi = Count() - 1;
    bool found = false;
    while (lo <= hi) {
        const int mid = (lo + hi) / 2;
        const int c = Compare(FItems[static_cast<std::size_t>(mid)].S, s);
        if (c < 0) {
            lo = mid + 1;
        } else {
            hi = mid - 1;
            if (c == 0) found = true;
        }
    }
    index = lo;
    return found;
}

int TStringList::IndexOf(std::string_view s) const {
    if (!FSorted) {
        for (int i = 0; i < Count(); ++i)
            if (Compare(FItems[static_cast<std::size_t>(i)].S, s) == 0) return i;
        return -1;
    }
    int at = 0;
    return Find(s, at) ? at : -1;
}

void TStringList::Sort() {
    Changing();
    // Stable, so strings that compare equal keep their relative order.
    std::stable_sort(FItems.begin(), FItems.end(),
                     [this](const TItem& a, const TItem& b) { return Compare(a.S, b.S) < 0; });
    Changed();
}

void TStringList::SetSorted(bool sorted) {
    if (sorted == FSorted) return;
    // The lines are put in order before the flag lets Find and Add depend on it. Switching off
    // leaves the order as it is.
    if (sorted) Sort();
    FSorted = sorted;
}

void TStringList::SetCaseSensitive(bool c) {
    if (c == FCaseSensitive) return;
    FCaseSensitive = c;
    // The comparison has changed, so the old order may no longer suit Find.
    if (FSorted) Sort();
}

void TStringList::SetUpdateState(bool updating) {
    if (updating)
        Changing();
    else
        Changed();
}

void TStringList::Changing() {
    if (UpdateCount() == 0) FOnChanging(this);
}

void TStringList::Changed() {
    if (UpdateCount() == 0) FOnChange(this);
}

} // namespace vcl
