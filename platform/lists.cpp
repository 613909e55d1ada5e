#include "platform/lists.h"

#include <QComboBox>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QSize>
#include <QStringList>
#include <QTextDocument>

#include "platform/application.h"
#include "platform/show_watcher.h"

namespace {
QString Q(const UnicodeString& s) { return QString::fromStdU16String(s); }
UnicodeString U(const QString& s) { return s.toStdU16String(); }

class ListWidgetStrings : public TStrings {
public:
    // The layout's ItemHeight, when it stores one, is the height of every row.
    explicit ListWidgetStrings(QListWidget* list) : list_(list), itemHeight_(list->property("ItemHeight").toInt()) {
        if (itemHeight_ > 0) list_->setUniformItemSizes(true);
    }
    void Add(const UnicodeString& line) override {
        auto* item = new QListWidgetItem(Q(line));
        if (itemHeight_ > 0) item->setSizeHint(QSize(-1, itemHeight_));
        list_->addItem(item);
    }
    int Count() const override { return list_->count(); }
    UnicodeString Strings(int index) const override { return U(list_->item(index)->text()); }
    void Clear() override { list_->clear(); }

private:
    QListWidget* list_;
    int itemHeight_;
};

class ComboStrings : public TStrings {
public:
    explicit ComboStrings(QComboBox* combo) : combo_(combo) {}
    // An empty combo box would choose its first item when one is appended;
    // the list stays without a choice until the operator makes one.
    void Add(const UnicodeString& line) override {
        const bool noneChosen = combo_->currentIndex() < 0;
        combo_->addItem(Q(line));
        if (noneChosen) combo_->setCurrentIndex(-1);
    }
    int Count() const override { return combo_->count(); }
    UnicodeString Strings(int index) const override { return U(combo_->itemText(index)); }
    void Clear() override { combo_->clear(); }

private:
    QComboBox* combo_;
};

// The memo keeps its lines itself and lays them out only while it is shown:
// the diagnostic memo stays hidden, and laying out a growing document on
// every appended line would cost the transfer time on each record.
class MemoStrings : public TStrings {
public:
    explicit MemoStrings(QPlainTextEdit* memo) : memo_(memo) {
        if (memo_->document()->isEmpty()) return;
        for (const QString& line : memo_->toPlainText().split(QLatin1Char('\n'))) lines_.push_back(U(line));
    }
    void Add(const UnicodeString& line) override {
        lines_.push_back(line);
        if (!memo_->isHidden()) memo_->appendPlainText(Q(line));
    }
    int Count() const override { return static_cast<int>(lines_.size()); }
    UnicodeString Strings(int index) const override { return lines_.at(static_cast<std::size_t>(index)); }
    void Clear() override {
        lines_.clear();
        memo_->clear();
    }
    // Brings the widget up to date when it is about to be shown.
    void Refresh() {
        QStringList text;
        for (const auto& line : lines_) text.push_back(Q(line));
        memo_->setPlainText(text.join(QLatin1Char('\n')));
    }

private:
    QPlainTextEdit* memo_;
    std::vector<UnicodeString> lines_;
};

}  // namespace

std::vector<UnicodeString> TStrings::Lines() const {
    std::vector<UnicodeString> lines;
    const int count = Count();
    lines.reserve(static_cast<std::size_t>(count));
    for (int i = 0; i < count; ++i) lines.push_back(Strings(i));
    return lines;
}

TListBox::TListBox(UnicodeString name, QListWidget* list)
    : TControl(std::move(name), list), items_(std::make_unique<ListWidgetStrings>(list)) {}
TListBox::~TListBox() = default;

TComboBox::TComboBox(UnicodeString name, QComboBox* combo)
    : TControl(std::move(name), combo), combo_(combo), items_(std::make_unique<ComboStrings>(combo)) {
    combo_->setEditable(false);
    QObject::connect(combo_, &QComboBox::activated, combo_, [this](int) {
        if (OnChange) Application->Guard([this] { OnChange(this); });
    });
}
TComboBox::~TComboBox() = default;
int TComboBox::ItemIndex() const { return combo_->currentIndex(); }
void TComboBox::Choose(int index) {
    combo_->setCurrentIndex(index);
    if (OnChange) Application->Guard([this] { OnChange(this); });
}

TMemo::TMemo(UnicodeString name, QPlainTextEdit* memo) : TControl(std::move(name), memo) {
    auto lines = std::make_unique<MemoStrings>(memo);
    showWatcher_ = std::make_unique<TShowWatcher>(memo, [raw = lines.get()] { raw->Refresh(); });
    lines_ = std::move(lines);
}
TMemo::~TMemo() = default;
