// The check list box: a list box with a check box before every item (library vclx30).
//
// Each item carries a mark (State: unchecked, checked, or grayed). The marks belong to their items:
// inserting, deleting, exchanging or sorting items moves them along, Clear drops them, and a new item
// comes unchecked. Setting a mark in code (SetChecked, SetState) reports nothing. A person's click on an
// item's box (vcl::input::ClickCheck, or Space on the selected item) moves the mark on (unchecked,
// checked, back; through grayed with AllowGrayed), selects the item, and then reports ClickCheck()
// (OnClickCheck) and Click() (OnClick), so that a Click handler sees the new mark. A click on the
// item's text (vcl::input::ClickItem) selects it as in any list box and leaves the mark alone.
#pragma once

#include <memory>
#include <vector>

#include <vcl/Input.h>
#include <vcl/StdCtrls.h>

namespace vcl {

class TCheckListBox;

class TCheckListBox : public TCustomListBox {
    VCL_CLASS(TCheckListBox, TCustomListBox)
public:
    explicit TCheckListBox(TComponent* AOwner);

    // Whether a person's clicks pass through cbGrayed; code may set cbGrayed either way.
    bool GetAllowGrayed() const { return FAllowGrayed; }
    void SetAllowGrayed(bool value);
    // EListError for an index outside the items.
    bool GetChecked(int index) const { return GetState(index) == cbChecked; }
    // SetState(cbChecked or cbUnchecked); reports nothing.
    void SetChecked(int index, bool value);
    TCheckBoxState GetState(int index) const;
    // Stores and shows the mark; reports nothing.
    void SetState(int index, TCheckBoxState value);

    TNotifyEvent GetOnClickCheck() const { return FOnClickCheck; }
    void SetOnClickCheck(TNotifyEvent value) { FOnClickCheck = value; }

protected:
    friend void input::ClickCheck(TCheckListBox& list, int index);

    // Fires OnClickCheck: a person changed a mark.
    virtual void ClickCheck();
    // A person's click on the box of item index: the next mark, the item selected, ClickCheck(),
    // Click().
    virtual void UserClickCheck(int index);

    // Space clicks the box of the selected item.
    void CharAction(char key) override;
    std::unique_ptr<TControlPeer> CreatePeer() override;
    void InitializePeer() override;
    void ItemInserted(int index) override;
    void ItemDeleted(int index) override;
    void ItemsCleared() override;
    void ItemsExchanged(int a, int b) override;
    void ItemsReordered(const std::vector<std::size_t>& order) override;
    void ItemsChanged() override;

    TNotifyEvent FOnClickCheck;

private:
    void CheckIndex(int index) const;
    void UpdateStatesPeer() const;

    std::vector<TCheckBoxState> FStates; // one per item, in the items' order
    bool FAllowGrayed = false;
    bool FCheckPeer = false; // the peer is a TCheckListBoxPeer, not the plain list box's
};

} // namespace vcl
