/*
 * Prepares the window each time it is shown. It sets the defaults, loads the version numbers from
 * string resources, removes an old log file, lists the command-line arguments in ListBox1, and
 * then applies each recognised switch to the window. Switches run last, so they override the
 * defaults set here.
 */
#include <type_traits>
#include <variant>

#include "platform/arguments.h"
#include "platform/conversions.h"
#include "platform/files.h"
#include "platform/resources.h"
#include "window/UnitMacSetUpdate.h"
#include "window/log_file.h"
#include "window/switches.h"
#include "window/version_text.h"

namespace {

constexpr int MajorVersionStringId = 100;
constexpr int MinorVersionStringId = 101;
constexpr int PatchVersionStringId = 102;
constexpr int BootLoaderWaitSeconds = 16;
constexpr int32_t BuiltInFirmwareResourceId = 1001;

// One recognised switch carried out on the window.
void ApplySwitchEffect(TFormMacSet& form, const SwitchEffect& effect, const UnicodeString& firmwareVersionText) {
    // Each alternative has its own branch; an effect type not listed here leaves the window
    // unchanged.
    std::visit(
        [&](const auto& e) {
            using Effect = std::decay_t<decltype(e)>;
            if constexpr (std::is_same_v<Effect, SetMacOctets>) {
                // Each changed edit runs its change handler before the next is set.
                form.Edit2->SetText(e.octets[0]);
                form.Edit3->SetText(e.octets[1]);
                form.Edit4->SetText(e.octets[2]);
            } else if constexpr (std::is_same_v<Effect, TickUpdateCheckBox>) {
                form.CheckBoxUpdate->SetChecked(true);
            } else if constexpr (std::is_same_v<Effect, SetTimeoutSeconds>) {
                // Replaces the -1 that FormShow set just before.
                form.TimeoutSeconds = e.seconds;
            } else if constexpr (std::is_same_v<Effect, ShowSendFileButton>) {
                form.Button3->SetVisible(true);
            } else if constexpr (std::is_same_v<Effect, AppendVersionLine>) {
                // The version text is built once in FormShow from the three resource strings.
                form.ListBox2->Items().Add(VersionLogLine(firmwareVersionText));
            } else if constexpr (std::is_same_v<Effect, SetIpAddress>) {
                form.EditIP->SetText(e.address);
            }
        },
        effect);
}

// The switches among ListBox1's lines, in argument order.
void ApplySwitches(TFormMacSet& form, const UnicodeString& firmwareVersionText) {
    TStrings& arguments = form.ListBox1->Items();
    for (int i = 0; i < arguments.Count(); ++i)
        ApplySwitchEffect(form, RecognizeSwitch(arguments.Strings(i)), firmwareVersionText);
}

}  // namespace

void TFormMacSet::FormShow(TObject*) {
    // 16 seconds; when CheckBoxUpdate is ticked, the track bar's value times 1000 becomes the
    // first record's boot-loader wait.
    TrackBarBLReady->SetPosition(BootLoaderWaitSeconds);
    TimeoutSeconds = -1;
    // The resource that the update button sends.
    FirmwareResourceId = BuiltInFirmwareResourceId;
    ListBox2->Items().Add(u"Release Ok");

    // A missing or malformed string stops the handler here, with the error box.
    const int32_t major = TextToInteger(LoadStringResource(MajorVersionStringId));
    const int32_t minor = TextToInteger(LoadStringResource(MinorVersionStringId));
    const int32_t patch = TextToInteger(LoadStringResource(PatchVersionStringId));
    const UnicodeString firmwareVersionText = FirmwareVersionText(major, minor, patch);

    // Removed at every show, so no earlier log remains while the window is open.
    if (FileExistsTest(LogFileName)) DeleteFileA(LogFileName);

    // Counts from 1, so argument 0 is not listed.
    for (int i = 1; i <= ArgumentCount(); ++i) ListBox1->Items().Add(ArgumentText(i));

    ApplySwitches(*this, firmwareVersionText);
}
