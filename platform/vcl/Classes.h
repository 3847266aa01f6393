// The component model: persistent objects, components with owners and notifications, string lists.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include <vcl/Objects.h>
#include <vcl/TextIndex.h>

namespace vcl {

class TFiler;
class TReader;
class TWriter;
class TStreamedData;
// Frees what a form file held for an object (Filer.h); defined with the reader.
struct TStreamedDataDeleter {
    void operator()(TStreamedData* data) const noexcept;
};

VCL_ENUM(TOperation, opInsert, opRemove)
VCL_ENUM(TComponentStateFlag, csLoading, csReading, csWriting, csDestroying, csDesigning, csAncestor,
         csUpdating, csFixups, csInline, csDesignInstance)
using TComponentState = TSet<TComponentStateFlag>;

// Objects that can be assigned from one another and stored in form files.
class TPersistent : public TObject {
    VCL_CLASS(TPersistent, TObject)
public:
    // Copies the source's content; raises EConvertError "Cannot assign a TFoo to a TBar" when neither
    // side knows how.
    virtual void Assign(TPersistent* source);
    // Properties stored in form files beyond the published ones (TStrings' "Strings").
    virtual void DefineProperties(TFiler& filer);
    virtual AnsiString GetNamePath() const;

    // What a form file held for this object that its class does not read (kept properties, the
    // order of the file), so that writing it again loses nothing; made by a reader told to keep the
    // unknown (TReadOptions::KeepUnknown), nil otherwise.
    TStreamedData* StreamedData() const { return FStreamedData.get(); }
    void SetStreamedData(std::unique_ptr<TStreamedData, TStreamedDataDeleter> data) {
        FStreamedData = std::move(data);
    }

protected:
    virtual void AssignTo(TPersistent* dest);

private:
    std::unique_ptr<TStreamedData, TStreamedDataDeleter> FStreamedData;
};

// A component: owned by another component (its owner frees it), named uniquely among its owner's
// components, told of other components' insertion and removal.
class TComponent : public TPersistent {
    VCL_CLASS(TComponent, TPersistent)
public:
    explicit TComponent(TComponent* AOwner);
    ~TComponent() override;

    TComponent* GetOwner() const { return FOwner; }
    int ComponentCount() const { return static_cast<int>(FComponents.size()); }
    TComponent* Components(int index) const;
    const std::vector<TComponent*>& ComponentList() const { return FComponents; }
    // Its position in the owner's list, -1 without owner.
    int ComponentIndex() const;

    const AnsiString& GetName() const { return FName; }
    // A valid identifier (or empty), unique among the owner's components ignoring case; EComponentError
    // otherwise.
    void SetName(const AnsiString& name);
    Integer GetTag() const { return FTag; }
    void SetTag(Integer tag) { FTag = tag; }
    // Where a designer shows a component that is no control: the top left of its icon on the form's
    // surface. Form files hold it as Left and Top after the published properties, each only when it
    // is not 0 (a control's own Left and Top are published and take the names first).
    Integer GetDesignLeft() const { return FDesignLeft; }
    Integer GetDesignTop() const { return FDesignTop; }
    void SetDesignPosition(Integer left, Integer top) {
        FDesignLeft = left;
        FDesignTop = top;
    }

    TComponentState ComponentState() const { return FState; }
    bool Is(TComponentStateFlag flag) const { return FState.Contains(flag); }
    // Marks the component and all it owns as being designed (or not).
    void SetDesigning(bool designing, bool setChildren = true);

    // Case-insensitive, among the owned components; nil when there is none.
    TComponent* FindComponent(std::string_view name) const;
    // Takes component over from its former owner. A component that comes into a root being designed
    // is designed too, from then on: read into a designed form, it is so before its Loaded.
    void InsertComponent(TComponent* component);
    void RemoveComponent(TComponent* component);
    void DestroyComponents();
    // Marks itself and everything it owns csDestroying; runs before anything is freed.
    void Destroying();
    void BeforeDestruction() override;

    // component will be told (Notification with opRemove) when this component is freed, also when the
    // two have different owners. Both sides forget the link when either is freed.
    void FreeNotification(TComponent* component);
    void RemoveFreeNotification(TComponent* component);

    // Form-file structure: the components written as this one's children, and the parent that the
    // reader gives a child.
    virtual void GetChildren(const std::function<void(TComponent*)>& proc, TComponent* root);
    virtual TComponent* GetParentComponent() const { return nullptr; }
    virtual bool HasParent() const { return false; }
    virtual void SetParentComponent(TComponent*) {}
    AnsiString GetNamePath() const override { return FName; }
    // The design position, as Left and Top.
    void DefineProperties(TFiler& filer) override;

    // Called by the form reader after all components of a form are read and their references fixed up.
    virtual void Loaded();
    // Told when a component is removed from this one's owner, and for free notifications; told of
    // insertions into its owner only when it asked for them (SetInsertNotices). The owner itself is
    // always told of both.
    virtual void Notification(TComponent* AComponent, TOperation Operation);

    // Used by the form reader and writer and by the designer, which drive a component's loading state.
    void IncludeState(TComponentStateFlag flag) { FState.Include(flag); }
    void ExcludeState(TComponentStateFlag flag) { FState.Exclude(flag); }

protected:
    virtual void ValidateRename(TComponent* component, std::string_view curName, std::string_view newName);
    // A component that reacts to the insertion of other components into its owner says so, usually in
    // its constructor. Passing every insertion to every owned component would make building a form of
    // n components in code cost n squared; only those that asked (and owners of such) are told.
    void SetInsertNotices(bool enable);

private:
    // What few components need, kept apart so that a plain component stays small: the index of a
    // large set of free-notification partners (thousands of controls bound to one component), and the
    // owned components that hear of insertions (those that asked, and those that own such).
    struct TLinks {
        std::unordered_map<TComponent*, std::size_t> PartnerIndex; // partner -> its place in FFreeNotifies
        std::vector<TComponent*> InsertListeners;
    };
    TLinks& Links();
    bool HasPartner(TComponent* c) const;
    void AddPartner(TComponent* c);
    void RemovePartner(TComponent* c);
    bool HearsInsertions() const { return FInsertNotices || (FLinks && !FLinks->InsertListeners.empty()); }
    void AddInsertListener(TComponent* component);
    void RemoveInsertListener(TComponent* component);
    void Insert(TComponent* component);
    void Remove(TComponent* component);
    void SetReference(bool enable);
    void IndexName(TComponent* component);
    void UnindexName(TComponent* component);

    TComponent* FOwner = nullptr;
    AnsiString FName;
    Integer FTag = 0;
    Integer FDesignLeft = 0, FDesignTop = 0;
    TComponentState FState;
    bool FInsertNotices = false;
    std::vector<TComponent*> FComponents;
    // Owners with many components find names through an index; small ones search the list.
    // Owned components by name once there are many; a key is the component's own FName.
    static std::string_view IndexedName(const TComponent* c) { return c->FName; }
    std::unique_ptr<TTextIndex<TComponent, &TComponent::IndexedName>> FNameIndex;
    std::vector<TComponent*> FFreeNotifies;
    std::unique_ptr<TLinks> FLinks;
};

// ---------------------------------------------------------------------------------------------------
// String lists

VCL_ENUM(TDuplicates, dupIgnore, dupAccept, dupError)

class TStrings : public TPersistent {
    VCL_CLASS(TStrings, TPersistent)
public:
    virtual int Count() const = 0;
    virtual AnsiString Get(int index) const = 0;
    virtual void Put(int index, const AnsiString& s);
    virtual TObject* GetObject(int index) const;
    virtual void PutObject(int index, TObject* object);
    virtual void Insert(int index, const AnsiString& s) = 0;
    virtual void Delete(int index) = 0;
    virtual void Clear() = 0;
    // Appends (or, in a sorted list, inserts at the sorted place); the position it took.
    virtual int Add(const AnsiString& s);
    int AddObject(const AnsiString& s, TObject* object);
    void AddStrings(const TStrings& strings);
    void Append(const AnsiString& s) { Add(s); }
    virtual void Exchange(int a, int b);
    void Move(int from, int to);
    // Case-insensitive, the first match; -1 when none.
    virtual int IndexOf(std::string_view s) const;
    int IndexOfObject(const TObject* object) const;

    AnsiString operator[](int index) const { return Get(index); }
    AnsiString Strings(int index) const { return Get(index); }

    // Lines joined with CRLF after each; assigning splits at CR, LF or CRLF.
    AnsiString GetText() const;
    void SetText(std::string_view text);
    // Comma-separated, quoting items with blanks, commas or quotes.
    AnsiString GetCommaText() const;
    void SetCommaText(std::string_view text);
    std::vector<AnsiString> ToVector() const;

    void Assign(TPersistent* source) override;
    // Form files store the lines as the property "Strings" (see Filer.h).
    void DefineProperties(TFiler& filer) override;
    bool Equals(const TStrings& other) const;

    // Changes between BeginUpdate and the matching EndUpdate are reported once, at the end.
    void BeginUpdate();
    void EndUpdate();
    int UpdateCount() const { return FUpdateCount; }

protected:
    virtual void SetUpdateState(bool updating);

private:
    int FUpdateCount = 0;
};

class TStringList : public TStrings {
    VCL_CLASS(TStringList, TStrings)
public:
    TStringList() = default;
    TStringList(std::initializer_list<AnsiString> items);

    int Count() const override { return static_cast<int>(FItems.size()); }
    AnsiString Get(int index) const override;
    const AnsiString& At(int index) const;
    void Put(int index, const AnsiString& s) override;
    TObject* GetObject(int index) const override;
    void PutObject(int index, TObject* object) override;
    void Insert(int index, const AnsiString& s) override;
    void Delete(int index) override;
    void Clear() override;
    int Add(const AnsiString& s) override;
    void Exchange(int a, int b) override;
    int IndexOf(std::string_view s) const override;
    // Binary search in a sorted list; true and its position when found, else where it would go.
    bool Find(std::string_view s, int& index) const;
    void Sort();

    bool GetSorted() const { return FSorted; }
    void SetSorted(bool sorted);
    TDuplicates GetDuplicates() const { return FDuplicates; }
    void SetDuplicates(TDuplicates d) { FDuplicates = d; }
    bool GetCaseSensitive() const { return FCaseSensitive; }
    void SetCaseSensitive(bool c);

    TNotifyEvent GetOnChange() const { return FOnChange; }
    void SetOnChange(TNotifyEvent e) { FOnChange = e; }
    TNotifyEvent GetOnChanging() const { return FOnChanging; }
    void SetOnChanging(TNotifyEvent e) { FOnChanging = e; }

protected:
    void SetUpdateState(bool updating) override;
    virtual void Changing();
    virtual void Changed();

private:
    struct TItem {
        AnsiString S;
        TObject* Object = nullptr;
    };
    int Compare(std::string_view a, std::string_view b) const;
    void CheckIndex(int index, bool forInsert = false) const;
    std::vector<TItem> FItems;
    bool FSorted = false;
    bool FCaseSensitive = false;
    TDuplicates FDuplicates = dupAccept;
    TNotifyEvent FOnChange;
    TNotifyEvent FOnChanging;
};

} // namespace vcl
