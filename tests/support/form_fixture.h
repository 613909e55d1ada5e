#pragma once
// A window created from its layout for one test, with a recorder in place of
// the error box and bounded ways to let its events run.
#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "platform/application.h"
#include "platform/conversions.h"
#include "window/UnitMacSetUpdate.h"

inline std::string Utf8(const UnicodeString& text) { return WideToUtf8(text); }

class FormTest : public ::testing::Test {
protected:
    void SetUp() override {
        Application->SetErrorBox([this](const UnicodeString& message) { errors.push_back(Utf8(message)); });
        form = std::make_unique<TFormMacSet>();
    }
    void TearDown() override {
        form.reset();
        Application->SetErrorBox({});
    }

    // A fresh window in place of the test's window, for the next case of a table.
    void RenewWindow() {
        form.reset();
        form = std::make_unique<TFormMacSet>();
    }

    // Shows the window and runs FormShow, as the application's run does.
    void Show() { form->ShowMainWindow(); }

    // Shows the window with the highlight and self-close timers stopped, so
    // that no tick changes what a test checks exactly.
    void ShowWithTimersStopped() {
        Show();
        form->Timer1->SetEnabled(false);
        form->Timer2->SetEnabled(false);
    }

    // Lets the window handle its events for about `ms` milliseconds.
    void Pump(int ms) {
        const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
        while (std::chrono::steady_clock::now() < end) {
            Application->ProcessMessages();
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
    }

    // Lets the window handle its events until `done` holds, at most `ms` milliseconds.
    bool PumpUntil(const std::function<bool()>& done, int ms = 2000) {
        const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
        while (!done()) {
            if (std::chrono::steady_clock::now() >= end) return false;
            Application->ProcessMessages();
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        return true;
    }

    std::vector<std::string> LogLines() const {
        std::vector<std::string> lines;
        for (const auto& line : form->ListBox2->Items().Lines()) lines.push_back(Utf8(line));
        return lines;
    }

    std::vector<std::string> errors;
    std::unique_ptr<TFormMacSet> form;
};
