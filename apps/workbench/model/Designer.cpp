/*
 * Keeps one form open for design and carries out the work behind the surface and the inspector.
 * Drop, AddChild, Paste and the undo of a deletion write form text and let InsertText read it into
 * the live form; DeleteNamed takes components out again. Undo steps hold names, text and values
 * instead of component pointers, because a component that was deleted and brought back is a new
 * object. Changes are announced through Notify, which also drops the cached list of bound
 * controls. Replacing or closing the document goes through SetForm, which clears what points into
 * the former form before freeing it.
 */
#include "Designer.h"

#include <algorithm>
#include <cmath>
#include <fstream>
#include <set>
#include <sstream>

#include <vcl/ExtCtrls.h>
#include <vcl/Filer.h>
#include <vcl/StandIns.h>
#include <vcl/Streaming.h>
#include <vcl/SysUtils.h>

#include "FormText.h"

namespace workbench {

namespace {

// A file (or a drop, or a move) gave the component a place on the surface; 0, 0 is none.
bool HasDesignPosition(const vcl::TComponent& c) {
    return c.GetDesignLeft() != 0 || c.GetDesignTop() != 0;
}

// Rounds to the nearest multiple of Grid, halves away from zero. Were Grid 8, 11 would give 8, 12
// would give 16 and -12 would give -16.
int Snap(int v) {
    return static_cast<int>(std::lround(static_cast<double>(v) / TDesigner::Grid)) * TDesigner::Grid;
}

// Right and Bottom are outside, so a point on the seam between two adjoining rectangles belongs to
// just one of them.
bool Inside(const vcl::TRect& r, vcl::TPoint p) {
    return p.X >= r.Left && p.X < r.Right && p.Y >= r.Top && p.Y < r.Bottom;
}

// Rectangles that merely share an edge do not touch: for 0..10 and 10..20 the test 10 < 10 fails.
// An empty rectangle strictly inside another does touch it, as 5..5 in 0..10, so a selection frame
// of no size still hits the control around it.
bool Touches(const vcl::TRect& a, const vcl::TRect& b) {
    return a.Left < b.Right && b.Left < a.Right && a.Top < b.Bottom && b.Top < a.Bottom;
}

// A frame dragged up or to the left arrives with its edges swapped, while Inside and Touches
// expect Left <= Right and Top <= Bottom.
vcl::TRect Normalized(vcl::TRect r) {
    if (r.Left > r.Right) std::swap(r.Left, r.Right);
    if (r.Top > r.Bottom) std::swap(r.Top, r.Bottom);
    return r;
}

std::string ReadFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) throw vcl::EReadError("Cannot open the form file " + path);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

void WriteFile(const std::string& path, const std::string& bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    // Closing flushes what is still buffered, so the test comes after it and also reports a
    // failure of the last bytes. A file that could not be opened ends in the same error, since the
    // stream has been in a failed state from the start.
    out.close();
    if (!out) throw vcl::EWriteError("Cannot write the form file " + path);
}

// The value of one component's row, read through a scratch inspector of that component alone.
std::string SingleValue(vcl::TFormDesigner& designer, vcl::TComponent* c, const std::string& path,
                        vcl::TInspectorTab tab) {
    vcl::TObjectInspector one;
    one.SetDesigner(&designer);
    one.Select({c});
    vcl::TInspectorRow* row = one.FindRow(path, tab);
    return row ? row->Value() : std::string();
}

// Works through a scratch inspector, so the text is converted as in the real one while FInspector
// and its selection stay as they are. Undo steps can therefore set values on components that are
// not selected. A path without a row changes nothing.
void SetSingleValue(vcl::TFormDesigner& designer, vcl::TComponent* c, const std::string& path,
                    vcl::TInspectorTab tab, const std::string& value) {
    vcl::TObjectInspector one;
    one.SetDesigner(&designer);
    one.Select({c});
    if (vcl::TInspectorRow* row = one.FindRow(path, tab)) row->SetValue(value);
}

// A problem of the reader that the designer steps over: an event naming a method that the form's
// class lacks. The event is kept (from the events found in the stream) to be written back.
bool KeepEvent(const vcl::TReadProblem& problem, const std::vector<TKeptEvent>& events,
               std::vector<TKeptEvent>& kept) {
    // False means that the problem is not dealt with here; the callers then offer it to
    // OnReadProblem.
    if (problem.Kind != vcl::TReadProblemKind::MethodNotFound) return false;
    // "Form1.Button1.OnClick" or "Form1.OnCreate".
    const std::size_t last = problem.Path.rfind('.');
    const std::size_t first = problem.Path.find('.');
    if (last == std::string::npos) return false;
    // For "Form1.Button1.OnClick" the dots are at 5 and 13, which gives the property "OnClick" and
    // the object "Button1" (7 characters from 6). In "Form1.OnCreate" both searches find the same
    // dot, and the object stays empty: this is how the form's own events are keyed in FKeptEvents.
    const std::string property = problem.Path.substr(last + 1);
    const std::string object =
        first == last ? std::string() : problem.Path.substr(first + 1, last - first - 1);
    // The path says where the event is, and the matching entry from the stream supplies the method
    // name to keep. Without a match nothing is stored.
    for (const TKeptEvent& e : events)
        if (e.Object == object && e.Property == property) {
            kept.push_back(e);
            return true;
        }
    return false;
}

// Where a component that goes into parent goes: a page into the page control (parent's, when parent
// is a page), a control into a page control's active page; else into parent.
vcl::TComponent* PlaceFor(vcl::TComponent& c, vcl::TComponent& parent) {
    if (dynamic_cast<vcl::TTabSheet*>(&c) != nullptr) {
        if (auto* page = dynamic_cast<vcl::TTabSheet*>(&parent); page && page->GetPageControl())
            return page->GetPageControl();
        return &parent;
    }
    // A page control with no active page has nowhere to put a control, so the control goes beside
    // it, into the page control's parent. A component that is no control is not redirected and
    // falls through to parent.
    if (auto* pages = dynamic_cast<vcl::TPageControl*>(&parent); pages && dynamic_cast<vcl::TControl*>(&c))
        return pages->GetActivePage() != nullptr ? static_cast<vcl::TComponent*>(pages->GetActivePage())
                                                 : pages->GetParent();
    return &parent;
}

// The page that a component lies on (or is), nil for none.
vcl::TTabSheet* PageOf(vcl::TComponent* c) {
    // The walk starts at the component itself, which is why a page yields itself. For a component
    // that is no control, or for nil, the cast gives nullptr and the loop does not start.
    for (auto* control = dynamic_cast<vcl::TControl*>(c); control != nullptr; control = control->GetParent())
        if (auto* page = dynamic_cast<vcl::TTabSheet*>(control)) return page;
    return nullptr;
}

} // namespace

// Closes the running form's loop: a closed run window is freed from the message loop.
struct TDesigner::TRunWatch final : public vcl::TComponent {
    TDesigner& Owner;
    explicit TRunWatch(TDesigner& owner) : vcl::TComponent(nullptr), Owner(owner) {}
    // Closing frees the window instead of hiding it, and the freeing comes back to Notification as
    // opRemove.
    void FormClose(vcl::TObject*, vcl::TCloseAction& action) { action = vcl::caFree; }
    void Notification(vcl::TComponent* c, vcl::TOperation op) override {
        vcl::TComponent::Notification(c, op);
        // Runs when the window goes by itself. StopRun sets FRunning to nullptr before it frees
        // the form, so this branch is skipped then and Document is not sent twice.
        if (op == vcl::opRemove && c == Owner.FRunning) {
            Owner.FRunning = nullptr;
            Owner.Notify(TDesignChange::Document);
        }
    }
};

void TWorkbenchFormDesigner::Modified() {
    vcl::TFormDesigner::Modified();
    // MarkModified announces just the step from unmodified to modified, so Values has to be sent
    // separately for each change.
    FOwner.MarkModified();
    FOwner.Notify(TDesignChange::Values);
}

// Kept by the reader (the form was read keeping what the program lacks) or, read without, by the
// designer (FKeptEvents).
vcl::AnsiString TWorkbenchFormDesigner::GetKeptMethodName(vcl::TPersistent* instance,
                                                          std::string_view event) {
    auto* c = dynamic_cast<vcl::TComponent*>(instance);
    if (c == nullptr) return {};
    // The designer's own list is asked before the names stored with the component;
    // SetKeptMethodName looks in the same order, so a name is changed where it was found.
    if (const TKeptEvent* kept = FOwner.FindKeptEvent(*c, event)) return kept->Method;
    return vcl::KeptMethodName(*c, event);
}

bool TWorkbenchFormDesigner::SetKeptMethodName(vcl::TPersistent* instance, std::string_view event,
                                               const vcl::AnsiString& name) {
    auto* c = dynamic_cast<vcl::TComponent*>(instance);
    // Refuses anything but the open form and the components it owns, since kept names are written
    // back with that form.
    if (c == nullptr || (c != FOwner.FForm && c->GetOwner() != FOwner.FForm)) return false;
    // For an entry in FKeptEvents an empty name removes it, so the event is no longer written
    // back, and any other name replaces the method. Without an entry the name is stored with the
    // component itself.
    if (TKeptEvent* kept = FOwner.FindKeptEvent(*c, event)) {
        if (name.empty())
            std::erase_if(FOwner.FKeptEvents, [&](const TKeptEvent& e) { return &e == kept; });
        else
            kept->Method = name;
        return true;
    }
    vcl::SetKeptMethodName(*c, event, name);
    return true;
}

TDesigner::TDesigner() : FInspector(std::make_unique<vcl::TObjectInspector>()), FFormDesigner(*this) {
    FInspector->SetDesigner(&FFormDesigner);
}

// The running form goes first, because its watch calls back into this designer. The inspector then
// lets go of its rows while the components behind them still exist, and the form is freed last.
TDesigner::~TDesigner() {
    StopRun();
    FInspector->ClearSelection();
    if (FForm != nullptr) vcl::Free(FForm);
}

void TDesigner::Notify(TDesignChange change) {
    // The cache is dropped before the listeners run, so that one calling Bindings at once gets a
    // rebuilt list and not pointers to components already gone. The other kinds of change leave
    // the set of components alone and keep the cache.
    if (change == TDesignChange::Structure || change == TDesignChange::Document) FBoundKnown = false;
    if (OnChange) OnChange(change);
}

TKeptEvent* TDesigner::FindKeptEvent(const vcl::TComponent& c, std::string_view event) {
    // The form's own events are filed under an empty object name, so renaming the form does not
    // lose them. The pointer returned goes into FKeptEvents and is good until that vector changes.
    const std::string object = &c == FForm ? std::string() : c.GetName();
    for (TKeptEvent& e : FKeptEvents)
        if (e.Object == object && vcl::SameText(e.Property, event)) return &e;
    return nullptr;
}

// Kept events are tied to their component by name alone. A rename that skipped this would leave
// them under a name that FindKeptEvent no longer asks for.
void TDesigner::RenameKeptEvents(const std::string& from, const std::string& to) {
    if (from == to) return;
    for (TKeptEvent& e : FKeptEvents)
        if (e.Object == from) e.Object = to;
}

// Sends Document for the first change after opening or saving; further calls are silent, so it can
// be called for each edit.
void TDesigner::MarkModified() {
    const bool was = FModified;
    FModified = true;
    if (!was) Notify(TDesignChange::Document);
}

// A form Form1 with unsaved changes and the file "forms/Unit1.dfm" gives "Form1 - Unit1.dfm *";
// before the first save it is "Form1 *".
std::string TDesigner::Title() const {
    if (FForm == nullptr) return "vemla-workbench";
    std::string t = FForm->GetName();
    if (!FFileName.empty()) {
        const std::size_t slash = FFileName.find_last_of('/');
        t += " - " + (slash == std::string::npos ? FFileName : FFileName.substr(slash + 1));
    }
    return FModified ? t + " *" : t;
}

// --- the document

void TDesigner::SetForm(vcl::TCustomForm* form) {
    // Selection, inspector rows and icon places hold pointers into the former form and must be
    // empty before it is freed. The undo steps go too: they find components by name and would
    // otherwise act on components of the new form that happen to share those names.
    FSelection.clear();
    FInspector->ClearSelection();
    FRowErrors.clear();
    FIcons.clear();
    FUndo.clear();
    FUndoPos = 0;
    if (FForm != nullptr) {
        // Sent while FForm still points to a live form, so listeners can let go of what they hold
        // of it.
        Notify(TDesignChange::Closing);
        vcl::Free(FForm);
    }
    FForm = form;
    FFormDesigner.SetRoot(form);
    FModified = false;
    if (FForm != nullptr) {
        for (vcl::TComponent* c : FForm->ComponentList()) PlaceIcon(c);
        Select(FForm);
    }
    Notify(TDesignChange::Document);
    Notify(TDesignChange::Structure);
}

void TDesigner::NewForm() {
    FKeptEvents.clear();
    auto* form = new vcl::TForm(nullptr);
    form->SetDesigning(true);
    form->SetName("Form1");
    form->SetCaption("Form1");
    // An empty file name makes Save refuse until SaveAs has supplied a path.
    FFileName.clear();
    FFormat = TFormFormat::Text;
    FFormClassName = "TForm";
    SetForm(form);
}

// Reads the file into a fresh form first and replaces the open document at the end. If reading
// fails, the new form is freed, the error goes on to the caller, and the former form stays open
// with its file name, undo steps and kept events.
void TDesigner::Open(const std::string& path) {
    const std::string bytes = ReadFile(path);
    const vcl::TStreamOriginalFormat format = vcl::TestStreamFormat(bytes);
    if (format == vcl::sofUnknown) throw vcl::EReadError(path + " is no form file (neither text nor binary)");
    const bool binary = format == vcl::sofBinary;
    // The header names the form's class; a text is read as text so that messages give its lines.
    const TRootHeader header = RootHeader(binary ? bytes : vcl::ObjectTextToBinary(bytes, path));

    // A class that is not registered, or is no form, is designed as a plain TForm. Its real name
    // is kept in FFormClassName and put back when the form is written.
    vcl::TClass cls = vcl::GetClass(header.ClassName);
    auto* form = cls != nullptr && cls->InheritsFrom(vcl::TCustomForm::StaticClass())
                     ? static_cast<vcl::TCustomForm*>(cls->CreateInstance(nullptr))
                     : new vcl::TForm(nullptr);
    form->SetDesigning(true);
    // Events that name methods of the form's code are kept aside; every other problem is an error.
    const vcl::RawByteString stream =
        binary ? std::string(vcl::FormResourceStream(bytes)) : vcl::ObjectTextToBinary(bytes, path);
    // Collected before the reading starts, because the error handler below has to look up the
    // method names while the reader is at work.
    const std::vector<TKeptEvent> events = StreamEvents(stream, form->ClassType());
    std::vector<TKeptEvent> kept;
    vcl::TReadOptions options;
    options.FileName = path;
    // What the program lacks (classes, properties, values, the form's own methods) is stood in for and
    // kept, so that the form is written back as the file had it.
    options.KeepUnknown = KeepUnknown;
    // True lets the reader continue. A missing method goes to KeepEvent, and what that does not
    // take is offered to OnReadProblem if a handler is set.
    options.OnError = [&](const vcl::TReadProblem& problem) {
        return KeepEvent(problem, events, kept) || (OnReadProblem && OnReadProblem(problem));
    };
    try {
        if (binary)
            vcl::ReadComponentFromBinary(bytes, form, options);
        else
            vcl::ReadComponentFromText(bytes, form, options);
    } catch (...) {
        // The form was created without an owner, so nobody else would free it here.
        vcl::Free(form);
        throw;
    }
    FFileName = path;
    FFormat = binary ? TFormFormat::Binary : TFormFormat::Text;
    FFormClassName = header.ClassName;
    SetForm(form);
    FKeptEvents = std::move(kept);
    // Read while the former form still held the name, the form got another; now it can have its own.
    if (!header.ObjectName.empty() && form->GetName() != header.ObjectName) {
        form->SetName(header.ObjectName);
        FModified = false;
        Notify(TDesignChange::Document);
    }
}

std::string TDesigner::WriteFormText() const {
    const vcl::RawByteString stream =
        RenameObjects(vcl::WriteComponentToBinary(FForm), {}, FFormClassName, &FKeptEvents);
    return vcl::ObjectBinaryToText(stream);
}

std::string TDesigner::FormText() const {
    if (FForm == nullptr) return {};
    return WriteFormText();
}

void TDesigner::SaveAs(const std::string& path, TFormFormat format) {
    if (FForm == nullptr) throw vcl::EInvalidOperation("No form is open");
    const vcl::RawByteString stream =
        RenameObjects(vcl::WriteComponentToBinary(FForm), {}, FFormClassName, &FKeptEvents);
    // Both formats come from the same stream. The binary file puts a resource header in front of
    // it, named after the form's class in upper case; the text file is the stream converted.
    if (format == TFormFormat::Binary)
        WriteFile(path, vcl::FormResourceHeader(stream, vcl::UpperCase(FFormClassName)) + stream);
    else
        WriteFile(path, vcl::ObjectBinaryToText(stream));
    // Changed after the write has succeeded. If WriteFile throws, the document keeps its former
    // file and format and stays marked as modified.
    FFileName = path;
    FFormat = format;
    FModified = false;
    Notify(TDesignChange::Document);
}

void TDesigner::Save() {
    if (FFileName.empty()) throw vcl::EInvalidOperation("The form has no file yet: save it as a new file");
    SaveAs(FFileName, FFormat);
}

void TDesigner::Close() {
    StopRun();
    FFileName.clear();
    SetForm(nullptr);
}

// --- looking at the surface

std::vector<vcl::TComponent*> TDesigner::Components() const {
    return FForm ? FForm->ComponentList() : std::vector<vcl::TComponent*>{};
}

vcl::TComponent* TDesigner::FindComponent(const std::string& name) const {
    if (FForm == nullptr) return nullptr;
    // The form answers to its own name as well. UniqueName thereby avoids that name, and undo
    // steps can store the form as a parent like any other component.
    if (vcl::CompareText(name, FForm->GetName()) == 0) return FForm;
    return FForm->FindComponent(name);
}

vcl::TRect TDesigner::BoundsOnForm(const vcl::TControl& control) const {
    const vcl::TPoint at = control.PositionIn(FForm);
    return vcl::Bounds(at.X, at.Y, control.GetWidth(), control.GetHeight());
}

// Where the container's children have their (0, 0) on the form's surface.
vcl::TPoint TDesigner::ChildOriginOnForm(const vcl::TWinControl& container) const {
    const vcl::TPoint origin = container.ChildOrigin();
    // The form's position in itself is zero, so its child origin is already the answer; other
    // containers add their place on the form.
    if (&container == FForm) return origin;
    const vcl::TPoint at = container.PositionIn(FForm);
    return vcl::Point(at.X + origin.X, at.Y + origin.Y);
}

vcl::TControl* TDesigner::ControlAt(vcl::TPoint p) const {
    if (FForm == nullptr) return nullptr;
    vcl::TControl* found = nullptr;
    const vcl::TWinControl* level = FForm;
    vcl::TPoint local = p;
    // Each round goes one container deeper and rebases the point. With child origins of 0, the
    // point (115, 65) on a panel at (100, 50) becomes (15, 15), and on a button at (10, 10) in
    // that panel it becomes (5, 5). A round without a hit ends the loop and leaves the deepest
    // control found so far.
    for (bool deeper = true; deeper;) {
        deeper = false;
        // From the level's own coordinates to its children's.
        const vcl::TPoint origin = level->ChildOrigin();
        local = vcl::Point(local.X - origin.X, local.Y - origin.Y);
        const auto& children = level->ControlList();
        // The last child lies on top.
        for (auto it = children.rbegin(); it != children.rend(); ++it) {
            if (!(*it)->IsDesignVisible() || !Inside((*it)->GetBoundsRect(), local)) continue;
            found = *it;
            local = vcl::Point(local.X - found->GetLeft(), local.Y - found->GetTop());
            if (auto* w = dynamic_cast<vcl::TWinControl*>(found)) {
                level = w;
                deeper = true;
            }
            break;
        }
    }
    return found;
}

// A component that is no control shows as an icon, unless it lies inside another component (a menu's
// item, an action of a list): that one is chosen in the Inspector's list of components.
bool TDesigner::HasIcon(const vcl::TComponent* c) const {
    // A null pointer gives false, so the result of FindComponent can be passed in unchecked.
    return c != nullptr && c != FForm && dynamic_cast<const vcl::TControl*>(c) == nullptr &&
           !(c->HasParent() && c->GetParentComponent() != nullptr);
}

vcl::TPoint TDesigner::IconPosition(const vcl::TComponent* c) const {
    if (c == nullptr) return {};
    // The position stored in the component comes first, then the provisional place from PlaceIcon,
    // then the origin.
    if (HasDesignPosition(*c)) return vcl::Point(c->GetDesignLeft(), c->GetDesignTop());
    auto it = FIcons.find(c);
    return it == FIcons.end() ? vcl::TPoint{} : it->second;
}

void TDesigner::SetIconPosition(vcl::TComponent* c, vcl::TPoint p) {
    // The place now belongs to the component and is written with the form, so the provisional
    // entry is no longer needed.
    c->SetDesignPosition(p.X, p.Y);
    FIcons.erase(c);
}

void TDesigner::PlaceIcon(vcl::TComponent* c) {
    if (!HasIcon(c) || FIcons.count(c)) return;
    // The file's place (its design position) stays where it is; the others line up along the
    // bottom edge, without a place in the file until they are moved.
    if (HasDesignPosition(*c)) return;
    // Fills rows from the bottom edge upwards. Were IconSize 28 and Grid 8, a client area of 188
    // by 200 would hold (188 - 8) / 36 = 5 icons in a row; slot 6 is then column 1 of the second
    // row, at x = 8 + 36 = 44 and y = 200 - 72 = 128. At least one icon per row keeps the division
    // valid on a very narrow form, and y is held at Grid or below it on the surface.
    const int slot = static_cast<int>(FIcons.size());
    const int perRow = std::max(1, (FForm->GetClientWidth() - Grid) / (IconSize + Grid));
    const int x = Grid + (slot % perRow) * (IconSize + Grid);
    const int y = FForm->GetClientHeight() - (IconSize + Grid) * (1 + slot / perRow);
    FIcons[c] = vcl::Point(x, std::max(Grid, y));
}

vcl::TComponent* TDesigner::ComponentAt(vcl::TPoint p) const {
    if (FForm == nullptr) return nullptr;
    // Icons are tried first, so an icon wins over a control at the same place. A point that hits
    // neither belongs to the form.
    for (vcl::TComponent* c : FForm->ComponentList()) {
        if (!HasIcon(c)) continue;
        const vcl::TPoint at = IconPosition(c);
        if (Inside(vcl::Bounds(at.X, at.Y, IconSize, IconSize), p)) return c;
    }
    if (vcl::TControl* c = ControlAt(p)) return c;
    return FForm;
}

bool TDesigner::IsContainer(const vcl::TControl* control) {
    if (control == nullptr) return false;
    if (dynamic_cast<const vcl::TCustomPanel*>(control) || dynamic_cast<const vcl::TCustomForm*>(control))
        return true;
    // What is accepted from here on is a TWinControl, as panels and forms are; ContainerAt relies
    // on that for its static_cast. The class chain is then walked upwards, so descendants of the
    // named classes count too.
    if (dynamic_cast<const vcl::TWinControl*>(control) == nullptr) return false;
    // The containers of the standard set that the platform may or may not have yet, by class name.
    for (vcl::TClass k = control->ClassType(); k != nullptr; k = k->ClassParent())
        for (const char* name :
             {"TCustomGroupBox", "TGroupBox", "TTabSheet", "TScrollBox", "TScrollingWinControl"})
            if (k->ClassNameIs(name)) return true;
    return false;
}

vcl::TWinControl* TDesigner::ContainerAt(vcl::TPoint p) const {
    // Climbs from the deepest control under the point: a button on a panel gives the panel.
    // Reaching the form or the end of the parents gives the form.
    for (vcl::TControl* c = ControlAt(p); c != nullptr; c = c->GetParent())
        if (c != FForm && IsContainer(c)) return static_cast<vcl::TWinControl*>(c);
    return FForm;
}

// --- selection

bool TDesigner::IsSelected(const vcl::TComponent* c) const {
    return std::find(FSelection.begin(), FSelection.end(), c) != FSelection.end();
}

void TDesigner::SyncInspector() {
    // The messages belong to rows of the former selection and would otherwise show up on rows of
    // the same name in the new one.
    FRowErrors.clear();
    FInspector->Select(FSelection);
    Notify(TDesignChange::Selection);
}

void TDesigner::Select(vcl::TComponent* c) {
    Select(c ? std::vector<vcl::TComponent*>{c} : std::vector<vcl::TComponent*>{});
}

void TDesigner::Select(const std::vector<vcl::TComponent*>& components) {
    FSelection.clear();
    // Drops null entries and repeats, so undo steps may pass on what FindComponent returned. The
    // order given is kept.
    for (vcl::TComponent* c : components)
        if (c != nullptr && !IsSelected(c)) FSelection.push_back(c);
    // The form goes with nothing else: selecting it among others selects the others.
    if (FSelection.size() > 1) std::erase(FSelection, static_cast<vcl::TComponent*>(FForm));
    // A component on a hidden page would be selected but not visible, so its page is brought to
    // the front.
    for (vcl::TComponent* c : FSelection)
        if (vcl::TTabSheet* page = PageOf(c)) ShowPage(*page);
    SyncInspector();
}

void TDesigner::ShowPage(vcl::TTabSheet& page) {
    bool changed = false;
    // Goes on past the first page control: when page controls are nested, each one on the way up
    // has to turn to the page that holds the component.
    for (vcl::TControl* c = &page; c != nullptr; c = c->GetParent()) {
        auto* sheet = dynamic_cast<vcl::TTabSheet*>(c);
        vcl::TPageControl* pages = sheet != nullptr ? sheet->GetPageControl() : nullptr;
        if (pages == nullptr || pages->GetActivePage() == sheet) continue;
        pages->SetActivePage(sheet);
        changed = true;
    }
    if (!changed) return;
    // The active page is a part of the form's state, so turning it marks the document as modified,
    // although no undo step is pushed.
    MarkModified();
    Notify(TDesignChange::Values);
}

void TDesigner::ToggleSelection(vcl::TComponent* c) {
    if (c == nullptr || c == FForm) return;
    // Must be a copy, since Select empties FSelection before it reads its argument.
    std::vector<vcl::TComponent*> next = FSelection;
    if (IsSelected(c))
        std::erase(next, c);
    else
        next.push_back(c);
    // The form gives way as soon as something else is chosen and comes back when the last
    // component is toggled off.
    std::erase(next, static_cast<vcl::TComponent*>(FForm));
    if (next.empty() && FForm) next.push_back(FForm);
    Select(next);
}

void TDesigner::SelectInRect(vcl::TRect r) {
    if (FForm == nullptr) return;
    r = Normalized(r);
    // The container under the frame's top left corner decides what can be hit: a frame whose
    // corner lies on a panel picks the panel's direct children and leaves the rest of the form
    // alone. Icons take part when that container is the form itself.
    vcl::TWinControl* container = ContainerAt(vcl::Point(r.Left, r.Top));
    std::vector<vcl::TComponent*> hit;
    for (vcl::TControl* c : container->ControlList())
        if (Touches(BoundsOnForm(*c), r)) hit.push_back(c);
    if (container == FForm)
        for (vcl::TComponent* c : FForm->ComponentList())
            if (HasIcon(c)) {
                const vcl::TPoint at = IconPosition(c);
                if (Touches(vcl::Bounds(at.X, at.Y, IconSize, IconSize), r)) hit.push_back(c);
            }
    if (hit.empty()) hit.push_back(FForm);
    Select(hit);
}

// --- undo

void TDesigner::Push(TUndoStep step) {
    if (FReplaying) return;
    // FUndoPos counts the steps in force, and those behind it were undone. With 5 steps and 2 of
    // them undone it is 3, so a new step cuts the list to 3, becomes the fourth and leaves nothing
    // to redo. Past UndoLimit the oldest step is dropped.
    FUndo.resize(FUndoPos);
    FUndo.push_back(std::move(step));
    if (FUndo.size() > UndoLimit) FUndo.erase(FUndo.begin());
    FUndoPos = FUndo.size();
}

void TDesigner::Replay(const std::function<void()>& step) {
    // What a step does while it is replayed is not a new step.
    FReplaying = true;
    // Resets the flag in a destructor, so that it also falls when the step throws. Left set, it
    // would make Push ignore all later edits.
    struct TDone {
        bool& Flag;
        ~TDone() { Flag = false; }
    } done{FReplaying};
    step();
    MarkModified();
}

void TDesigner::Undo() {
    if (!CanUndo()) return;
    // FUndo[FUndoPos - 1] is the last step in force and FUndo[FUndoPos] the next one to redo. The
    // position moves after the replay, so a step that throws stays the current one.
    Replay(FUndo[FUndoPos - 1].Undo);
    --FUndoPos;
}

void TDesigner::Redo() {
    if (!CanRedo()) return;
    Replay(FUndo[FUndoPos].Redo);
    ++FUndoPos;
}

// --- editing

std::string TDesigner::UniqueName(const std::string& base) const {
    // Takes the lowest free number and reuses gaps: with Button1 and Button3 on the form, "Button"
    // gives Button2.
    for (int i = 1;; ++i) {
        std::string name = base + std::to_string(i);
        if (FindComponent(name) == nullptr) return name;
    }
}

std::vector<std::string> TDesigner::TopLevelNames(const std::vector<vcl::TComponent*>& components) const {
    std::vector<std::string> names;
    for (vcl::TComponent* c : components) {
        if (c == nullptr || c == FForm) continue;
        // Inside another of them (a control in a selected container, an item of a selected item): it
        // goes with that one.
        bool nested = false;
        // Climbs through the parents up to the form. A button in a panel that is selected as well
        // is left out, because the panel's text, move or deletion already includes it.
        for (vcl::TComponent* up = c->GetParentComponent(); up != nullptr && up != FForm && !nested;
             up = up->GetParentComponent())
            nested = std::find(components.begin(), components.end(), up) != components.end();
        if (!nested) names.push_back(c->GetName());
    }
    return names;
}

std::string TDesigner::ObjectsText(const std::vector<std::string>& names) const {
    if (names.empty()) return {};
    // Cut out of the text of the whole form, so the objects come with their kept events and in the
    // form they would have in the file.
    return ExtractObjects(WriteFormText(), names);
}

// Reads objects from form text into the open form and returns the top-level ones; nested objects
// are made but not returned. Pass rename for a paste, where names may clash, and false when the
// caller has picked a free name or puts a deleted object back. No undo step is pushed: that is up
// to the caller.
std::vector<vcl::TComponent*> TDesigner::InsertText(const std::string& text, vcl::TComponent* parent,
                                                    bool rename) {
    if (FForm == nullptr) throw vcl::EInvalidOperation("No form is open");
    // The objects go in as children of the form's own object, so the reader makes them owned by the
    // form, fixes up their references among the form's components and calls their Loaded.
    const std::string wrapped =
        "object " + FForm->GetName() + ": " + FForm->ClassName().Str() + "\n" + text + "end\n";
    const vcl::RawByteString stream = vcl::ObjectTextToBinary(wrapped, "the clipboard");
    const TStreamNames names = StreamObjectNames(stream);
    if (names.TopLevel.empty()) throw vcl::EReadError("The text holds no component to paste");
    std::map<std::string, std::string> renames;
    if (rename) {
        std::set<std::string> taken;
        // Suppose the form has Button1 and Button2, and the text brings Button1 and Button3.
        // Button1 loses its digits and tries 1, 2 and 3, becoming Button3. That name is now in
        // taken, so the pasted Button3 becomes Button4. Names are compared without regard to case,
        // hence the upper-case entries.
        for (const std::string& n : names.All) {
            std::string target = n;
            const auto isTaken = [&](const std::string& s) {
                return FindComponent(s) != nullptr || taken.count(vcl::UpperCase(s)) != 0;
            };
            if (!n.empty() && isTaken(n)) {
                std::string base = n;
                while (!base.empty() && std::isdigit(static_cast<unsigned char>(base.back())))
                    base.pop_back();
                // The body is empty because the condition does the work: it assigns the next
                // candidate to target and tests it.
                for (int i = 1; isTaken(target = base + std::to_string(i)); ++i) {
                }
                renames[n] = target;
            }
            taken.insert(vcl::UpperCase(target));
        }
    }
    // New components are added at the end of the form's list, so everything from this index on is
    // what the reader made.
    const std::size_t before = FForm->ComponentList().size();
    // Names are changed in the stream, before reading, so no pasted object enters the form under a
    // name already in use. The events are then collected from the renamed stream and are kept
    // under the new names.
    const vcl::RawByteString renamed = RenameObjects(stream, renames);
    const std::vector<TKeptEvent> events = StreamEvents(renamed, FForm->ClassType());
    vcl::TReadOptions options;
    options.FileName = "the clipboard";
    options.OnError = [&](const vcl::TReadProblem& problem) {
        return KeepEvent(problem, events, FKeptEvents) || (OnReadProblem && OnReadProblem(problem));
    };
    vcl::ReadComponentFromBinary(renamed, FForm, options);
    std::vector<vcl::TComponent*> made(FForm->ComponentList().begin() + static_cast<std::ptrdiff_t>(before),
                                       FForm->ComponentList().end());
    std::vector<vcl::TComponent*> top;
    for (const std::string& n : names.TopLevel) {
        auto it = renames.find(n);
        if (vcl::TComponent* c = FForm->FindComponent(it == renames.end() ? n : it->second)) top.push_back(c);
    }
    // made also covers nested objects; PlaceIcon sorts out by HasIcon which of them get a place.
    for (vcl::TComponent* c : made) PlaceIcon(c);
    // Into the parent where it takes them (a container its controls, a menu or item its items, a page
    // control its pages); the others stay where the form put them.
    if (parent != nullptr && parent != FForm)
        for (vcl::TComponent* c : top)
            if (c->HasParent()) c->SetParentComponent(PlaceFor(*c, *parent));
    Notify(TDesignChange::Structure);
    return top;
}

void TDesigner::DeleteNamed(const std::vector<std::string>& names) {
    std::vector<vcl::TComponent*> doomed;
    // What a component holds in the form (a container's controls, a menu's items, a placeholder's
    // children) is the form's too: it goes with it.
    std::function<void(vcl::TComponent*)> take = [&](vcl::TComponent* c) {
        // A component can be reached twice, by its own name and through its holder. It must be
        // listed once, since each entry is freed below.
        if (std::find(doomed.begin(), doomed.end(), c) != doomed.end()) return;
        doomed.push_back(c);
        c->GetChildren([&](vcl::TComponent* child) { take(child); }, FForm);
    };
    for (const std::string& n : names)
        if (vcl::TComponent* c = FindComponent(n); c != nullptr && c != FForm) take(c);
    std::erase_if(FSelection, [&](vcl::TComponent* c) {
        return std::find(doomed.begin(), doomed.end(), c) != doomed.end();
    });
    // The inspector drops its rows for these components while they are still alive. The cache of
    // bound controls holds plain pointers, so it is declared out of date before the freeing and
    // not just by the Notify at the end.
    FInspector->Select(FSelection);
    FBoundKnown = false;
    // Innermost first, so no container lets go of children that are about to go too.
    for (auto it = doomed.rbegin(); it != doomed.rend(); ++it) {
        // Both clean-ups need the live component, one as a key and the other for its name, so they
        // come before Free.
        FIcons.erase(*it);
        std::erase_if(FKeptEvents, [&](const TKeptEvent& e) { return e.Object == (*it)->GetName(); });
        vcl::Free(*it);
    }
    if (FSelection.empty() && FForm) FSelection.push_back(FForm);
    SyncInspector();
    Notify(TDesignChange::Structure);
}

vcl::TComponent* TDesigner::Drop(vcl::TClass cls, vcl::TPoint at, vcl::TPoint size) {
    if (FForm == nullptr) throw vcl::EInvalidOperation("No form is open");
    if (cls == nullptr || !cls->InheritsFrom(vcl::TComponent::StaticClass()))
        throw vcl::EComponentError("Cannot drop " + (cls ? cls->ClassName().Str() : std::string("nil")) +
                                   ": it is no component class");
    // TButton gives the base "Button", and UniqueName makes Button1 of it.
    std::string base = cls->ClassName().Str();
    if (base.size() > 1 && base[0] == 'T') base.erase(0, 1);
    const std::string name = UniqueName(base);
    vcl::TWinControl* parent = ContainerAt(at);
    const bool control = cls->InheritsFrom(vcl::TControl::StaticClass());
    std::string text = "object " + name + ": " + cls->ClassName().Str() + "\n";
    if (control) {
        vcl::TPoint local = vcl::Point(Snap(at.X), Snap(at.Y));
        // Left and Top count from the container's child origin. A drop at (130, 70) into a
        // container whose children start at (100, 50) gives (30, 20), and the snapping is done on
        // that pair, so the control lines up with the container and not with the form.
        if (parent != FForm) {
            const vcl::TPoint origin = ChildOriginOnForm(*parent);
            local = vcl::Point(Snap(at.X - origin.X), Snap(at.Y - origin.Y));
        }
        text += "  Left = " + std::to_string(local.X) + "\n  Top = " + std::to_string(local.Y) + "\n";
        // Without a size, as after a plain click, the lines are left out and the class's own
        // default size applies.
        if (size.X > 0 && size.Y > 0)
            text += "  Width = " + std::to_string(Snap(size.X)) +
                    "\n  Height = " + std::to_string(Snap(size.Y)) + "\n";
        // As in every designer, a new control with a caption starts with its name.
        if (vcl::GetPropInfo(cls->TypeInfo(), "Caption") != nullptr) text += "  Caption = '" + name + "'\n";
    }
    text += "end\n";
    std::vector<vcl::TComponent*> made = InsertText(text, parent, false);
    // A component that is no control got no Left and Top in the text, so its icon is placed after
    // the reading.
    if (!control && !made.empty()) SetIconPosition(made.front(), vcl::Point(Snap(at.X), Snap(at.Y)));
    const std::string parentName = parent->GetName();
    // Taken from the finished component, not from the short text above, so redo brings back what
    // the reading and placing made of it. The parent is remembered by name because it may itself
    // be deleted and restored between undo and redo.
    const std::string dropped = ObjectsText({name});
    Push({"Drop " + name, [this, name] { DeleteNamed({name}); },
          [this, dropped, parentName, name, control, at] {
              auto* p = dynamic_cast<vcl::TWinControl*>(FindComponent(parentName));
              InsertText(dropped, p, false);
              if (vcl::TComponent* c = FindComponent(name); c && !control)
                  SetIconPosition(c, vcl::Point(Snap(at.X), Snap(at.Y)));
              Select(FindComponent(name));
          }});
    MarkModified();
    Select(made.empty() ? nullptr : made.front());
    return made.empty() ? nullptr : made.front();
}

// Makes a child of any class the reader knows. The function lines is called with the name just
// chosen, so a caption can repeat it, and returns the object's property lines, each ending in a
// line break. As in Drop, the redo text is read back from the finished component.
vcl::TComponent* TDesigner::AddChild(vcl::TWinControl& parent, const std::string& className,
                                     const std::function<std::string(const std::string&)>& lines) {
    std::string base = className.size() > 1 && className[0] == 'T' ? className.substr(1) : className;
    const std::string name = UniqueName(base);
    const std::string text = "object " + name + ": " + className + "\n" + lines(name) + "end\n";
    const std::vector<vcl::TComponent*> made = InsertText(text, &parent, false);
    const std::string parentName = parent.GetName();
    const std::string added = ObjectsText({name});
    Push({"Add " + name, [this, name] { DeleteNamed({name}); },
          [this, added, parentName, name] {
              InsertText(added, FindComponent(parentName), false);
              Select(FindComponent(name));
          }});
    MarkModified();
    Select(made.empty() ? nullptr : made.front());
    return made.empty() ? nullptr : made.front();
}

vcl::TTabSheet* TDesigner::NewPage(vcl::TPageControl& pages) {
    return dynamic_cast<vcl::TTabSheet*>(
        AddChild(pages, "TTabSheet", [](const std::string& name) { return "  Caption = '" + name + "'\n"; }));
}

vcl::TToolButton* TDesigner::NewToolButton(vcl::TToolBar& bar, bool separator) {
    // After the last button: the bar orders its buttons by their places.
    const std::vector<vcl::TToolButton*> buttons = bar.Buttons();
    // The new button starts where the last one ends: at Left 46 and 23 wide it gives 69. An empty
    // bar gives 0, 0.
    const vcl::Integer left = buttons.empty() ? 0 : buttons.back()->GetLeft() + buttons.back()->GetWidth();
    const vcl::Integer top = buttons.empty() ? 0 : buttons.back()->GetTop();
    return dynamic_cast<vcl::TToolButton*>(AddChild(bar, "TToolButton", [&](const std::string& name) {
        std::string lines = "  Left = " + std::to_string(left) + "\n  Top = " + std::to_string(top) + "\n";
        if (separator) lines += "  Width = 8\n";
        lines += "  Caption = '" + name + "'\n";
        if (separator) lines += "  Style = tbsSeparator\n";
        return lines;
    }));
}

vcl::TMenuItem* TDesigner::NewMenuItem(vcl::TComponent& under) {
    if (dynamic_cast<vcl::TMenu*>(&under) == nullptr && dynamic_cast<vcl::TMenuItem*>(&under) == nullptr)
        throw vcl::EComponentError(under.GetName() + " is neither a menu nor a menu item");
    const std::string underName = under.GetName();
    const std::string name = UniqueName("MenuItem");
    // Serves both as the first execution and as redo, so it looks up the parent by name on each
    // call. A menu keeps its items under the item that GetItems returns, whereas a menu item is
    // the parent itself. The form owns the new item, which is what lets FindComponent and
    // DeleteNamed reach it.
    auto add = [this, underName, name] {
        vcl::TComponent* u = FindComponent(underName);
        auto* menu = dynamic_cast<vcl::TMenu*>(u);
        vcl::TMenuItem* parent = menu != nullptr ? menu->GetItems() : dynamic_cast<vcl::TMenuItem*>(u);
        if (parent == nullptr) return;
        auto* item = new vcl::TMenuItem(FForm);
        item->SetName(name);
        item->SetCaption(name);
        parent->Add(item);
        Notify(TDesignChange::Structure);
        Select(item);
    };
    add();
    Push({"Add " + name, [this, name] { DeleteNamed({name}); }, add});
    MarkModified();
    return dynamic_cast<vcl::TMenuItem*>(FindComponent(name));
}

void TDesigner::MoveSelection(int dx, int dy, bool snap) {
    struct TMove {
        std::string Name;
        vcl::TPoint From, To;
    };
    std::vector<TMove> moves;
    int sx = dx, sy = dy;
    // Components inside another selected one are left out here: they travel with their container
    // and would otherwise move twice.
    const std::vector<std::string> names = TopLevelNames(FSelection);
    for (const std::string& n : names) {
        vcl::TComponent* c = FindComponent(n);
        vcl::TPoint from = HasIcon(c) ? IconPosition(c) : vcl::TPoint{};
        if (auto* control = dynamic_cast<vcl::TControl*>(c))
            from = vcl::Point(control->GetLeft(), control->GetTop());
        // The first component settles the step for all, so the distances within the selection stay
        // the same. Were Grid 8, a first Left of 13 moved by 5 would snap from 18 to 16; sx is
        // then 3, and the others move by 3 too, on the grid or not.
        if (snap && moves.empty()) {
            sx = Snap(from.X + dx) - from.X;
            sy = Snap(from.Y + dy) - from.Y;
        }
        moves.push_back({n, from, vcl::Point(from.X + sx, from.Y + sy)});
    }
    // A move that snapping has reduced to nothing leaves no undo step and no modified mark.
    if (moves.empty() || (sx == 0 && sy == 0)) return;
    // Sets stored absolute positions rather than adding or subtracting a distance, so repeated
    // undo and redo cannot drift.
    auto apply = [this, moves](bool forward) {
        for (const TMove& m : moves) {
            vcl::TComponent* c = FindComponent(m.Name);
            const vcl::TPoint p = forward ? m.To : m.From;
            if (auto* control = dynamic_cast<vcl::TControl*>(c))
                control->SetBounds(p.X, p.Y, control->GetWidth(), control->GetHeight());
            else if (HasIcon(c))
                SetIconPosition(c, p);
        }
        Notify(TDesignChange::Bounds);
    };
    apply(true);
    Push({"Move", [apply] { apply(false); }, [apply] { apply(true); }});
    MarkModified();
    FInspector->Refresh();
    Notify(TDesignChange::Values);
}

void TDesigner::ResizeControl(vcl::TControl* control, vcl::TRect bounds, bool snap) {
    if (control == nullptr || control == FForm) return;
    bounds = Normalized(bounds);
    if (snap)
        bounds = vcl::Rect(Snap(bounds.Left), Snap(bounds.Top), Snap(bounds.Right), Snap(bounds.Bottom));
    // Snapping can bring two edges together. With Left and Right both at 16, Right becomes 17, so
    // the control keeps at least one pixel.
    if (bounds.Width() < 1) bounds.Right = bounds.Left + 1;
    if (bounds.Height() < 1) bounds.Bottom = bounds.Top + 1;
    const vcl::TRect from = control->GetBoundsRect();
    // A resize that ends where it began leaves no undo step.
    if (from == bounds) return;
    const std::string name = control->GetName();
    auto apply = [this, name](const vcl::TRect& r) {
        if (auto* c = dynamic_cast<vcl::TControl*>(FindComponent(name))) c->SetBoundsRect(r);
        Notify(TDesignChange::Bounds);
    };
    apply(bounds);
    Push({"Size " + name, [apply, from] { apply(from); }, [apply, bounds] { apply(bounds); }});
    MarkModified();
    FInspector->Refresh();
    Notify(TDesignChange::Values);
}

void TDesigner::DeleteSelection() {
    const std::vector<std::string> names = TopLevelNames(FSelection);
    if (names.empty()) return;
    struct TPlace {
        std::string Name, Parent;
        vcl::TPoint Icon;
        int Index; // a menu item's among its parent's, a page's among its page control's; else -1
    };
    // Name, parent, icon place and index are noted while the components still exist; afterwards
    // they could not be asked for.
    std::vector<TPlace> places;
    for (const std::string& n : names) {
        vcl::TComponent* c = FindComponent(n);
        vcl::TComponent* parent = c->GetParentComponent();
        auto* item = dynamic_cast<vcl::TMenuItem*>(c);
        auto* page = dynamic_cast<vcl::TTabSheet*>(c);
        const int index = item && item->GetParentItem()    ? item->GetParentItem()->IndexOf(item)
                          : page && page->GetPageControl() ? page->GetPageIndex()
                                                           : -1;
        places.push_back({n, parent ? parent->GetName() : std::string(), IconPosition(c), index});
    }
    // Bound controls that lose their component with it get it back on undo.
    struct TBinding {
        std::string Control, Component, Property;
    };
    std::vector<TBinding> bindings;
    std::set<std::string> doomed;
    for (const std::string& n : names) doomed.insert(vcl::UpperCase(n));
    // Looks for controls that stay while their component goes. Those that are deleted too carry
    // their binding in their own text. The namespace is spelled out because the member function
    // Bindings hides the free one.
    for (const TBindingInfo& b : workbench::Bindings(FForm, &FFormDesigner))
        if (b.Component && doomed.count(vcl::UpperCase(b.Component->GetName())) &&
            !doomed.count(vcl::UpperCase(b.Control->GetName())))
            bindings.push_back({b.Control->GetName(), b.Component->GetName(), b.PropertyName});
    // Has to be written before DeleteNamed runs, as undo rebuilds the objects from this text.
    const std::string text = ObjectsText(names);
    DeleteNamed(names);
    Push({"Delete",
          [this, places, bindings, text] {
              // One object at a time, each into its own parent.
              for (const TPlace& p : places) {
                  InsertText(ExtractObjects(text, {p.Name}), FindComponent(p.Parent), false);
                  vcl::TComponent* c = FindComponent(p.Name);
                  if (HasIcon(c)) SetIconPosition(c, p.Icon);
                  // A menu item or a page goes back to its place among its parent's.
                  if (auto* item = dynamic_cast<vcl::TMenuItem*>(c);
                      item && item->GetParentItem() && p.Index >= 0) {
                      vcl::TMenuItem* parent = item->GetParentItem();
                      // Reading has just added the item anew, so it is taken out and put in at its
                      // former index. The index is limited to the present count in case the parent
                      // now holds fewer items.
                      parent->Remove(item);
                      parent->Insert(std::min(p.Index, parent->Count()), item);
                  }
                  if (auto* page = dynamic_cast<vcl::TTabSheet*>(c); page && p.Index >= 0)
                      page->SetPageIndex(p.Index);
              }
              // Bindings wait until all the objects are back, so that the component's name can be
              // found. Component is set before PropertyName, because setting it clears the
              // property name.
              for (const TBinding& b : bindings) {
                  vcl::TComponent* c = FindComponent(b.Control);
                  if (c == nullptr) continue;
                  SetSingleValue(FFormDesigner, c, "Component", vcl::TInspectorTab::Properties, b.Component);
                  SetSingleValue(FFormDesigner, c, "PropertyName", vcl::TInspectorTab::Properties,
                                 b.Property);
              }
              std::vector<vcl::TComponent*> back;
              for (const TPlace& p : places) back.push_back(FindComponent(p.Name));
              Select(back);
          },
          [this, names] { DeleteNamed(names); }});
    MarkModified();
}

// --- clipboard

std::string TDesigner::CopySelection() const {
    // The form is not a top-level name, so copying with just the form selected gives an empty
    // text.
    return ObjectsText(TopLevelNames(FSelection));
}

std::string TDesigner::CutSelection() {
    // Copied before the deletion, after which the selection no longer holds these components.
    std::string text = CopySelection();
    DeleteSelection();
    return text;
}

std::vector<vcl::TComponent*> TDesigner::Paste(const std::string& text) {
    vcl::TComponent* parent = FForm;
    // A single selected control decides the target: a container takes the objects itself, any
    // other control passes them to its parent. With several components selected, the form is the
    // target.
    if (FSelection.size() == 1) {
        if (auto* c = dynamic_cast<vcl::TControl*>(FSelection.front())) {
            if (IsContainer(c) || dynamic_cast<vcl::TPageControl*>(c) != nullptr)
                parent = c; // a page control takes pages, and its active page the rest
            else if (c->GetParent() != nullptr)
                parent = c->GetParent();
        } else if (dynamic_cast<vcl::TMenu*>(FSelection.front()) != nullptr ||
                   dynamic_cast<vcl::TMenuItem*>(FSelection.front()) != nullptr) {
            parent = FSelection.front(); // menu items go into it
        }
    }
    std::vector<vcl::TComponent*> made = InsertText(text, parent, true);
    std::vector<std::string> names;
    for (vcl::TComponent* c : made) names.push_back(c->GetName());
    // Written after the paste, so it holds the names actually given. Redo can therefore insert it
    // without renaming.
    const std::string pasted = ObjectsText(names);
    const std::string parentName = parent->GetName();
    Push({"Paste", [this, names] { DeleteNamed(names); },
          [this, pasted, parentName] { InsertText(pasted, FindComponent(parentName), false); }});
    MarkModified();
    Select(made);
    return made;
}

// --- the Object Inspector

std::string TDesigner::SetRowValue(const std::string& path, const std::string& text, vcl::TInspectorTab tab) {
    vcl::TInspectorRow* row = FInspector->FindRow(path, tab);
    if (row == nullptr) return "No property " + path + " is offered for the selection";
    // Each component's value before, for the undo step; the Name row finds its component by the new
    // name afterwards.
    struct TOld {
        std::string Before, After, Value;
    };
    std::vector<TOld> old;
    // With one component the row's value is its value. With several, one row stands for all of
    // them and cannot tell their values apart, so each is read through SingleValue.
    for (vcl::TComponent* c : FSelection)
        old.push_back({c->GetName(), c->GetName(),
                       FSelection.size() == 1 ? row->Value() : SingleValue(FFormDesigner, c, path, tab)});
    try {
        row->SetValue(text);
    } catch (const vcl::Exception& e) {
        // The message stays with the row until a later value is accepted or the selection changes.
        // No undo step is pushed, and the returned text tells the caller of the failure; success
        // returns an empty one.
        FRowErrors[path] = e.Message();
        Notify(TDesignChange::Values);
        return e.Message();
    }
    FRowErrors.erase(path);
    const std::vector<vcl::TComponent*> selection = FInspector->Selection();
    // Setting the Name row changes how later steps find the component, so the name afterwards is
    // noted too and the kept events move along. The form is left out, as its events are filed
    // under an empty name.
    for (std::size_t i = 0; i < old.size() && i < selection.size(); ++i) {
        old[i].After = selection[i]->GetName();
        if (selection[i] != FForm) RenameKeptEvents(old[i].Before, old[i].After);
    }
    // The rows depend on each other (Component clears PropertyName): show them as they are now.
    FInspector->Refresh();
    // Undo looks for the component by After and redo by Before. If Button1 was renamed to
    // OkButton, undo finds OkButton and sets Button1 again, and redo then finds Button1. The kept
    // events follow the name in both directions.
    Push({"Set " + path,
          [this, old, path, tab] {
              for (const TOld& o : old)
                  if (vcl::TComponent* c = FindComponent(o.After)) {
                      SetSingleValue(FFormDesigner, c, path, tab, o.Value);
                      if (c != FForm) RenameKeptEvents(o.After, c->GetName());
                  }
              FInspector->Refresh();
              Notify(TDesignChange::Values);
          },
          [this, old, path, tab, text] {
              for (const TOld& o : old)
                  if (vcl::TComponent* c = FindComponent(o.Before)) {
                      SetSingleValue(FFormDesigner, c, path, tab, text);
                      if (c != FForm) RenameKeptEvents(o.Before, c->GetName());
                  }
              FInspector->Refresh();
              Notify(TDesignChange::Values);
          }});
    Notify(TDesignChange::Values);
    return {};
}

std::vector<vcl::TInspectorRow*> TDesigner::Rows(vcl::TInspectorTab tab) {
    std::vector<vcl::TInspectorRow*> rows;
    // The pointers are sorted, not the inspector's own list. The rows still belong to the
    // inspector, so the result must not outlive them.
    for (const auto& row : FInspector->Rows(tab)) rows.push_back(row.get());
    std::stable_sort(rows.begin(), rows.end(), [](const vcl::TInspectorRow* a, const vcl::TInspectorRow* b) {
        return vcl::CompareText(a->Name(), b->Name()) < 0;
    });
    return rows;
}

std::string TDesigner::RowError(const std::string& path) const {
    auto it = FRowErrors.find(path);
    return it == FRowErrors.end() ? std::string() : it->second;
}

std::vector<std::string> TDesigner::RowValues(vcl::TInspectorRow& row) {
    std::vector<std::string> values = row.Values();
    // Level 0 rules out a nested property that happens to be called Component. Bound controls get
    // their candidates reordered; other rows keep the editor's order.
    if (row.Level() == 0 && vcl::CompareText(row.Name(), "Component") == 0 && FSelection.size() == 1 &&
        IsBoundControl(FSelection.front()))
        return OrderComponentCandidates(FSelection.front(), &FFormDesigner, values);
    return values;
}

std::string TDesigner::RowWarning(const vcl::TInspectorRow& row) {
    if (row.Level() != 0 || vcl::CompareText(row.Name(), "PropertyName") != 0 || FSelection.size() != 1 ||
        !IsBoundControl(FSelection.front()))
        return {};
    // A binding that finds nothing is a warning and not an error: the value stands, and the reason
    // is worked out anew on each call.
    const TBindingInfo info = DescribeBinding(FSelection.front(), &FFormDesigner);
    return info.Ok ? std::string() : info.Reason;
}

std::string TDesigner::EditRow(const std::string& path, vcl::TInspectorTab tab) {
    vcl::TInspectorRow* row = FInspector->FindRow(path, tab);
    if (row == nullptr) return "No property " + path + " is offered for the selection";
    const std::string before = row->Value();
    try {
        row->Edit();
    } catch (const vcl::Exception& e) {
        FRowErrors[path] = e.Message();
        Notify(TDesignChange::Values);
        return e.Message();
    }
    // An Edit that stepped the value list changed the value: undo gives the former one back.
    vcl::TInspectorRow* after = FInspector->FindRow(path, tab);
    // The row is looked up again instead of reused, so nothing here depends on Edit having left
    // the rows in place. If the value is the same as before, as after a cancelled dialog, no step
    // is pushed.
    const std::string now = after ? after->Value() : before;
    if (now != before && FSelection.size() == 1) {
        const std::string name = FSelection.front()->GetName();
        Push({"Set " + path,
              [this, name, path, tab, before] {
                  if (vcl::TComponent* c = FindComponent(name))
                      SetSingleValue(FFormDesigner, c, path, tab, before);
                  FInspector->Refresh();
              },
              [this, name, path, tab, now] {
                  if (vcl::TComponent* c = FindComponent(name))
                      SetSingleValue(FFormDesigner, c, path, tab, now);
                  FInspector->Refresh();
              }});
    }
    Notify(TDesignChange::Values);
    return {};
}

std::vector<std::string> TDesigner::ComponentSelectorEntries() const {
    std::vector<std::string> entries;
    if (FForm == nullptr) return entries;
    entries.push_back(ComponentSelectorEntry(*FForm));
    for (vcl::TComponent* c : FForm->ComponentList()) entries.push_back(ComponentSelectorEntry(*c));
    return entries;
}

std::string TDesigner::ComponentSelectorEntry(const vcl::TComponent& c) const {
    // The live form may be a plain TForm standing in for the file's class, so its entry shows
    // FFormClassName.
    return c.GetName() + ": " + (&c == FForm ? FFormClassName : vcl::StreamedClassName(c));
}

std::vector<TBindingInfo> TDesigner::Bindings() {
    // The search for bound controls is cached until the set of components changes, while their
    // descriptions are built on each call, because values change without a Structure notification.
    if (!FBoundKnown) {
        FBound.clear();
        for (vcl::TComponent* c : Components())
            if (IsBoundControl(c)) FBound.push_back(c);
        FBoundKnown = true;
    }
    std::vector<TBindingInfo> list;
    for (vcl::TComponent* c : FBound) list.push_back(DescribeBinding(c, &FFormDesigner));
    return list;
}

// --- run

vcl::TCustomForm* TDesigner::Run() {
    if (FForm == nullptr) throw vcl::EInvalidOperation("No form is open");
    StopRun();
    // Streams the form as it is in memory, so unsaved edits run too and the designed form itself
    // is not touched by the run.
    const vcl::RawByteString stream = vcl::WriteComponentToBinary(FForm);
    auto* form = static_cast<vcl::TCustomForm*>(FForm->ClassType()->CreateInstance(nullptr));
    // The running form keeps what the program lacks as the designed one does; kept events are not called.
    vcl::TReadOptions options;
    options.KeepUnknown = true;
    try {
        vcl::ReadComponentFromBinary(stream, form, options);
    } catch (...) {
        vcl::Free(form);
        throw;
    }
    FRunning = form;
    // The watch is connected before Show, so a window that closes at once is already noticed.
    FRunWatch = std::make_unique<TRunWatch>(*this);
    form->FreeNotification(FRunWatch.get());
    form->SetOnClose(vcl::TCloseEvent(FRunWatch.get(), &TRunWatch::FormClose));
    form->Show();
    Notify(TDesignChange::Document);
    return form;
}

void TDesigner::StopRun() {
    vcl::TCustomForm* running = FRunning;
    // Cleared before the freeing, which makes the watch ignore the opRemove that follows.
    FRunning = nullptr;
    if (running != nullptr) vcl::Free(running); // its OnClose is the watch's: the watch goes after it
    // Also releases the watch of a window that closed by itself: the watch could not be destroyed
    // from within its own Notification and has stayed until now.
    FRunWatch.reset();
    if (running != nullptr) Notify(TDesignChange::Document);
}

} // namespace workbench
