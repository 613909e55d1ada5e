#pragma once
// Controls that hold a list of text lines: list boxes, the combo box and the memo.
#include <functional>
#include <memory>
#include <vector>

#include "platform/controls.h"

class QListWidget;
class QComboBox;
class QPlainTextEdit;
class TShowWatcher;

class TStrings {
public:
    virtual ~TStrings() = default;
    virtual void Add(const UnicodeString& line) = 0;
    virtual int Count() const = 0;
    virtual UnicodeString Strings(int index) const = 0;  // 0 to Count() - 1
    virtual void Clear() = 0;
    std::vector<UnicodeString> Lines() const;
};

class TListBox : public TControl {
public:
    TListBox(UnicodeString name, QListWidget* list);
    ~TListBox() override;
    TStrings& Items() { return *items_; }
    const TStrings& Items() const { return *items_; }

private:
    std::unique_ptr<TStrings> items_;
};

class TComboBox : public TControl {
public:
    TComboBox(UnicodeString name, QComboBox* combo);
    ~TComboBox() override;
    TStrings& Items() { return *items_; }
    int ItemIndex() const;
    // What the operator's choice of an item does: selects it and runs
    // OnChange under the error guard. Appending items runs nothing.
    void Choose(int index);

    std::function<void(TObject* sender)> OnChange;

private:
    QComboBox* combo_;
    std::unique_ptr<TStrings> items_;
};

class TMemo : public TControl {
public:
    TMemo(UnicodeString name, QPlainTextEdit* memo);
    ~TMemo() override;
    TStrings& Lines() { return *lines_; }
    void Clear() { lines_->Clear(); }

private:
    std::unique_ptr<TStrings> lines_;
    std::unique_ptr<TShowWatcher> showWatcher_;
};
