// The MAC octet edits, the hint, the device list and the boot-loader wait.
#include <QLineEdit>
#include <array>
#include <ostream>
#include <string>
#include <vector>

#include "platform/conversions.h"
#include "window_fixture.h"

namespace {

// SetUp shows the window, so every test starts after the start handler has run; octetEdits is
// filled only after Show().
class MacEntryTest : public WindowInWorkDirectory {
protected:
    void SetUp() override {
        WindowInWorkDirectory::SetUp();
        Show();
        octetEdits = {form->Edit2, form->Edit3, form->Edit4};
    }
    // Sets the three edits without running their change handler.
    void Preset(const std::array<const char*, 3>& texts) {
        for (std::size_t i = 0; i < 3; ++i) {
            auto handler = octetEdits[i]->OnChange;
            // With the handler off, neither the hint nor the spreading of pasted text reacts to
            // the preset, and no run is traced.
            octetEdits[i]->OnChange = nullptr;
            octetEdits[i]->SetText(Utf8ToWide(texts[i]));
            octetEdits[i]->OnChange = handler;
        }
    }
    std::array<std::string, 3> Octets() const {
        return {Utf8(form->Edit2->Text()), Utf8(form->Edit3->Text()), Utf8(form->Edit4->Text())};
    }
    // Records each run of the edits' change handler: the edit, and the hint
    // as the run leaves it.
    struct Run {
        std::string edit;
        bool hintShown;
        // Defaulted equality and PrintTo let EXPECT_EQ compare whole lists of runs and print them
        // on failure.
        bool operator==(const Run&) const = default;
        friend void PrintTo(const Run& run, std::ostream* out) {
            *out << run.edit << (run.hintShown ? " hint shown" : " hint hidden");
        }
    };
    void TraceRuns() {
        for (TEdit* edit : octetEdits) {
            auto handler = edit->OnChange;
            edit->OnChange = [this, handler](TObject* sender) {
                // The wrapped handler runs first and the run is recorded after it, so a run
                // started inside it is recorded before the run that started it.
                handler(sender);
                runs.push_back({Utf8(static_cast<TEdit*>(sender)->Name()), form->Label11->Visible()});
            };
        }
    }

    // Null until SetUp fills them; indices 0 to 2 stand for Edit2 to Edit4.
    std::array<TEdit*, 3> octetEdits{};
    std::vector<Run> runs;
};

TEST_F(MacEntryTest, PastedTextIsSpreadOverTheEditsOrLeftAsPasted) {
    const struct {
        const char* pasted;
        std::array<const char*, 3> before;
        std::array<const char*, 3> after;  // for the edit pasted into, "=" stands for the pasted text
        // Hidden only when each edit then holds two characters: "ab" among 0A and 2C hides it,
        // while "a" shows it.
        bool hintShown;
    } cases[] = {
        {"2E:7A:19:0a:1b:2c", {"", "", ""}, {"0A", "1B", "2C"}, false},
        {"2e:7a:19:0A:1B:2C", {"", "", ""}, {"0A", "1B", "2C"}, false},
        {"2E:7A:19:0A:1B:2C", {"x", "yyy", ""}, {"0A", "1B", "2C"}, false},
        {"00:11:22:33:44:55", {"", "", ""}, {"=", "=", "="}, true},
        {"00:11:22:33:44:55", {"0A", "1B", "2C"}, {"=", "=", "="}, true},
        {"2E:7A:19-0A:1B:2C", {"", "", ""}, {"=", "=", "="}, true},
        {"12:34:56", {"", "", ""}, {"12", "34", "56"}, false},
        {"0a:1b:2c", {"", "", ""}, {"0A", "1B", "2C"}, false},
        {"zz:-+:??", {"", "", ""}, {"ZZ", "-+", "??"}, false},
        {"2E:7A:19", {"", "", ""}, {"2E", "7A", "19"}, false},
        {"12-34-56", {"", "", ""}, {"=", "=", "="}, true},
        {"1234:56", {"", "", ""}, {"=", "=", "="}, true},
        {"ab", {"", "", ""}, {"=", "=", "="}, true},
        {"ab", {"0A", "1B", "2C"}, {"=", "=", "="}, false},
        {"a", {"0A", "1B", "2C"}, {"=", "=", "="}, true},
    };
    for (const auto& c : cases) {
        for (std::size_t target = 0; target < 3; ++target) {
            SCOPED_TRACE(std::string(c.pasted) + " into Edit" + std::to_string(target + 2));
            Preset(c.before);
            // Text starting 2E:7A:19 in any case, or three colon-separated pairs, is spread over
            // the edits in upper case; other text, such as 00:11:22:33:44:55 or 12-34-56, stays in
            // the edit pasted into.
            octetEdits[target]->SetText(Utf8ToWide(c.pasted));
            std::array<std::string, 3> expected;
            for (std::size_t i = 0; i < 3; ++i) {
                const bool asPasted = std::string(c.after[i]) == "=";
                // For "ab" pasted into Edit3 over 0A, 1B, 2C, the expected edits are 0A, ab, 2C.
                expected[i] = !asPasted ? c.after[i] : i == target ? c.pasted : c.before[i];
            }
            EXPECT_EQ(Octets(), expected);
            EXPECT_EQ(form->Label11->Visible(), c.hintShown);
        }
    }
    EXPECT_TRUE(errors.empty());
}

TEST_F(MacEntryTest, SpreadRunsTheChangeHandlerForEachChangedEditInTurn) {
    TraceRuns();
    // Setting Edit2 to 0A runs its handler first, while Edit3 and Edit4 are still empty; Edit3 and
    // Edit4 then run as they get 1B and 2C, the last one hiding the hint; the run for the pasted
    // text is recorded last.
    form->Edit2->SetText(u"2E:7A:19:0a:1b:2c");
    // Inner runs see the edits still to be set with their old text.
    EXPECT_EQ(runs, (std::vector<Run>{{"Edit2", true}, {"Edit3", true}, {"Edit4", false}, {"Edit2", false}}));

    runs.clear();
    Preset({"0A", "zz", "2C"});
    form->Edit3->SetText(u"2E:7A:19:0A:1B:2C");
    // Edit2 and Edit4 hold their octets already: only Edit3 runs again.
    EXPECT_EQ(runs, (std::vector<Run>{{"Edit3", false}, {"Edit3", false}}));
    EXPECT_EQ(Octets(), (std::array<std::string, 3>{"0A", "1B", "2C"}));
}

TEST_F(MacEntryTest, TypingKeepsTheCaseAndHidesTheHintOnlyWhenAllThreeHoldTwo) {
    auto* edit2 = qobject_cast<QLineEdit*>(form->Edit2->Widget());
    ASSERT_NE(edit2, nullptr);
    // Inserting through the QLineEdit runs the change handler as typing does; one character leaves
    // the hint shown.
    edit2->insert(QStringLiteral("a"));
    EXPECT_TRUE(form->Label11->Visible());
    edit2->insert(QStringLiteral("b"));
    EXPECT_EQ(Utf8(form->Edit2->Text()), "ab");
    EXPECT_TRUE(form->Label11->Visible());

    Preset({"ab", "1B", "2"});
    auto* edit4 = qobject_cast<QLineEdit*>(form->Edit4->Widget());
    edit4->insert(QStringLiteral("c"));
    // Typed text keeps its case, unlike pasted text.
    EXPECT_EQ(Octets(), (std::array<std::string, 3>{"ab", "1B", "2c"}));
    EXPECT_FALSE(form->Label11->Visible());
    // Back to "2", so one edit is short of two characters and the hint returns.
    edit4->backspace();
    EXPECT_TRUE(form->Label11->Visible());
    EXPECT_TRUE(errors.empty());
}

TEST_F(MacEntryTest, ChosenDeviceFillsTheIpAndOctetEdits) {
    const struct {
        const char* entry;
        const char* ip;
    } cases[] = {
        {"2E:7A:19:0A:1B:2C / 10.0.0.7", "10.0.0.7"},
        {"2E:7A:19:3D:4E:5F / 255.255.255.255", "255.255.255.255"},
        {"2E:7A:19:3D:4E:5F / fe80::1234:5678:9abc", "fe80::1234:5678"},
    };
    for (const auto& c : cases) form->ComboBox1->Items().Add(Utf8ToWide(c.entry));
    EXPECT_EQ(form->ComboBox1->ItemIndex(), -1);
    // With no item chosen, the handler leaves EditIP empty and the hint shown.
    form->ComboBox1Change(form->ComboBox1);
    EXPECT_TRUE(form->EditIP->Text().empty());
    EXPECT_TRUE(form->Label11->Visible());

    const std::string octets[][3] = {{"0A", "1B", "2C"}, {"3D", "4E", "5F"}, {"3D", "4E", "5F"}};
    for (int i = 0; i < 3; ++i) {
        SCOPED_TRACE(cases[i].entry);
        Preset({"", "", ""});
        form->ComboBox1->Choose(i);
        // The IP is taken from the text after " / " and may be shortened: fe80::1234:5678:9abc
        // gives fe80::1234:5678.
        EXPECT_EQ(Utf8(form->EditIP->Text()), cases[i].ip);
        // The octet edits get the entry's fourth to sixth octets.
        EXPECT_EQ(Octets(), (std::array<std::string, 3>{octets[i][0], octets[i][1], octets[i][2]}));
        EXPECT_FALSE(form->Label11->Visible());
    }
    EXPECT_TRUE(errors.empty());
}

TEST_F(MacEntryTest, TrackBarCaptionFollowsThePosition) {
    const struct {
        int set;
        int position;
    } cases[] = {{0, 0}, {60, 60}, {61, 60}, {-1, 0}, {16, 16}, {37, 37}};
    for (const auto& c : cases) {
        form->TrackBarBLReady->SetPosition(c.set);
        // Set positions are clamped to 0 to 60: 61 gives 60 and -1 gives 0, and the caption shows
        // the clamped value.
        EXPECT_EQ(form->TrackBarBLReady->Position(), c.position);
        EXPECT_EQ(Utf8(form->LabelBlReady->Caption()), "Wait for BL to be ready: " + std::to_string(c.position) + " s");
    }
}

}  // namespace
