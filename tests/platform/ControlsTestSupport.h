// Shared by the control model tests: a component that records the events it receives, in order.
#pragma once

#include <gtest/gtest.h>

#include <vcl/Controls.h>
#include <vcl/StdCtrls.h>

#include <string>
#include <vector>

namespace controls_test {

// Watch binds handlers to this very object, so the log has to exist for as long as a watched
// control can still raise an event. Being a component itself, it can also have an owner that frees
// it.
class TEventLog : public vcl::TComponent {
    VCL_CLASS(TEventLog, vcl::TComponent)
public:
    explicit TEventLog(vcl::TComponent* AOwner = nullptr) : vcl::TComponent(AOwner) {}

    // Public so that a test can compare the whole sequence when the order between kinds of event
    // matters; Only and CountOf serve when it does not.
    std::vector<std::string> Events;

    // "Change(Edit1:abc)" with the sender's text as the handler sees it.
    void Change(vcl::TObject* sender) { Events.push_back("Change" + Describe(sender)); }
    void Click(vcl::TObject* sender) { Events.push_back("Click" + Describe(sender)); }
    void DropDown(vcl::TObject* sender) { Events.push_back("DropDown" + Describe(sender)); }
    void Enter(vcl::TObject* sender) { Events.push_back("Enter(" + NameOf(sender) + ")"); }
    void Exit(vcl::TObject* sender) { Events.push_back("Exit(" + NameOf(sender) + ")"); }
    // The key is logged before it is cleared, so a swallowed key still shows up in Events. Writing
    // 0 through the reference tells the caller that the key was handled. With SwallowKey at its
    // default of 0 only a zero key matches, and that changes nothing.
    void KeyDown(vcl::TObject*, vcl::Word& key, vcl::TShiftState) {
        Events.push_back("KeyDown(" + std::to_string(key) + ")");
        if (key == SwallowKey) key = 0;
    }
    void KeyPress(vcl::TObject*, char& key) {
        // Characters below 0x20 are written as numbers, so a carriage return gives "KeyPress(13)".
        // Where char is signed, bytes from 0x80 up are negative and take the number form too.
        Events.push_back(std::string("KeyPress(") +
                         (key >= 0x20 ? std::string(1, key) : std::to_string(key)) + ")");
        // Dropping is tested first, so it wins when DropChar equals ReplaceFrom. The result goes
        // back through the reference, while the log keeps the character as it arrived.
        if (key == DropChar)
            key = '\0';
        else if (key == ReplaceFrom)
            key = ReplaceTo;
    }
    void KeyUp(vcl::TObject*, vcl::Word& key, vcl::TShiftState) {
        Events.push_back("KeyUp(" + std::to_string(key) + ")");
    }
    // Raises from a handler, to see the exception reach the caller of the input.
    void Fail(vcl::TObject*) { throw vcl::EInvalidOperation("handler failed"); }

    // Wires the events of a control to this log.
    void Watch(vcl::TControl& c) {
        c.SetOnClick(vcl::TNotifyEvent(this, &TEventLog::Click));
        // Focus and key events belong to windowed controls; a label fails this cast and gets only
        // the click handler.
        if (auto* w = dynamic_cast<vcl::TWinControl*>(&c)) {
            w->SetOnEnter(vcl::TNotifyEvent(this, &TEventLog::Enter));
            w->SetOnExit(vcl::TNotifyEvent(this, &TEventLog::Exit));
            w->SetOnKeyDown(vcl::TKeyEvent(this, &TEventLog::KeyDown));
            w->SetOnKeyPress(vcl::TKeyPressEvent(this, &TEventLog::KeyPress));
            w->SetOnKeyUp(vcl::TKeyEvent(this, &TEventLog::KeyUp));
        }
        if (auto* e = dynamic_cast<vcl::TCustomEdit*>(&c))
            e->SetOnChange(vcl::TNotifyEvent(this, &TEventLog::Change));
        if (auto* cb = dynamic_cast<vcl::TCustomComboBox*>(&c)) {
            cb->SetOnChange(vcl::TNotifyEvent(this, &TEventLog::Change));
            cb->SetOnDropDown(vcl::TNotifyEvent(this, &TEventLog::DropDown));
        }
    }

    // Only the events whose text starts with the prefix ("Change", "Click").
    std::vector<std::string> Only(const std::string& prefix) const {
        std::vector<std::string> out;
        // A search with rfind from position 0 can match only at the start of an entry. A short
        // prefix may take in several kinds: "Key" selects KeyDown, KeyPress and KeyUp.
        for (const auto& e : Events)
            if (e.rfind(prefix, 0) == 0) out.push_back(e);
        return out;
    }
    int CountOf(const std::string& prefix) const { return static_cast<int>(Only(prefix).size()); }

    vcl::Word SwallowKey = 0;
    char DropChar = '\0';
    char ReplaceFrom = '\0';
    char ReplaceTo = '\0';

private:
    static std::string NameOf(vcl::TObject* sender) {
        // The cast yields null for a null sender as well as for one that is not a component, and
        // both become "?".
        auto* c = dynamic_cast<vcl::TComponent*>(sender);
        return c ? c->GetName() : std::string("?");
    }
    // "(Name:text)" for edits and combo boxes, "(Name:index)" for list boxes, "(Name:state)" for
    // check boxes, "(Name)" otherwise.
    static std::string Describe(vcl::TObject* sender) {
        // A sender that is not a control, such as a font, gives "(?)", so Click can also record
        // plain change notices.
        auto* c = dynamic_cast<vcl::TControl*>(sender);
        if (c == nullptr) return "(?)";
        std::string s = "(" + c->GetName();
        // The state is read while the handler runs, so the entry keeps the value of that moment. A
        // combo box gives both text and index, as in "(Combo1:x@0)".
        if (auto* lb = dynamic_cast<vcl::TCustomListBox*>(c))
            s += ':' + std::to_string(lb->GetItemIndex());
        else if (auto* cb = dynamic_cast<vcl::TCustomComboBox*>(c))
            s += ":" + cb->GetText() + "@" + std::to_string(cb->GetItemIndex());
        else if (auto* ck = dynamic_cast<vcl::TCustomCheckBox*>(c))
            s += ":" + std::to_string(static_cast<int>(ck->GetState()));
        else if (dynamic_cast<vcl::TCustomEdit*>(c))
            s += ":" + c->GetText();
        return s + ")";
    }
};

inline vcl::TClass TEventLog::StaticClass() {
    // Built on the first call and kept. As the function is inline, all test files that include it
    // share one record, so the address can identify the class.
    static const vcl::TMetaClass meta(vcl::detail::ClassTypeSlot<TEventLog>(), "TEventLog",
                                      vcl::TComponent::StaticClass(), nullptr, true, "ControlsTest", {});
    return &meta;
}
inline vcl::PTypeInfo TEventLog::StaticClassInfo() {
    return StaticClass()->TypeInfo();
}
inline vcl::TClass TEventLog::ClassType() const {
    return StaticClass();
}

// The names of a class's published properties of the given kinds, in order.
inline std::vector<std::string> PublishedNames(vcl::PTypeInfo type,
                                               vcl::TTypeKinds kinds = vcl::tkProperties) {
    // The first call passes no buffer and only counts; the second fills a list of exactly that
    // size.
    const int n = vcl::GetPropList(type, kinds, nullptr);
    std::vector<vcl::PPropInfo> list(static_cast<std::size_t>(n));
    vcl::GetPropList(type, kinds, list.data());
    std::vector<std::string> names;
    for (auto p : list) names.push_back(p->Name.Str());
    return names;
}

} // namespace controls_test
