#include <gtest/gtest.h>

#include <cmath>
#include <dlfcn.h>
#include <memory>
#include <vector>

#include <juce_audio_formats/juce_audio_formats.h>

#include "editor/Editor.h"
#include "processor/Processor.h"
#include "support/MessageLoop.h"
#include "ui/WaveView.h"
#include "support/TemporaryFolder.h"

namespace
{
const juce::String imported ("Wavetable imported. Frames are embedded when you save.");
const juce::String wrongLength ("Use 1-16 complete frames of the selected size (no partial frames).");

struct ImportChosenFile : testing::Test
{
    void SetUp() override
    {
        folder = tesk::test::uniqueTemporaryFolder ("vintrel-editor-import");
        ASSERT_TRUE (folder.createDirectory().wasOk());
    }

    void TearDown() override { folder.deleteRecursively(); }

    juce::File writeWave (const juce::String& name, int samples)
    {
        const auto file = folder.getChildFile (name);
        juce::AudioBuffer<float> audio (1, samples);
        for (int i = 0; i < samples; ++i)
            audio.setSample (0, i, 0.5f * (float) std::sin (2.0 * juce::MathConstants<double>::pi * i / 512.0));
        juce::WavAudioFormat wav;
        auto stream = std::make_unique<juce::FileOutputStream> (file);
        std::unique_ptr<juce::AudioFormatWriter> writer (wav.createWriterFor (stream.get(), 44100.0, 1, 24, {}, 0));
        stream.release();
        writer->writeFromAudioSampleBuffer (audio, 0, samples);
        return file;
    }

    juce::File folder;
    std::unique_ptr<TeskProcessor> processor = std::make_unique<TeskProcessor>();
    std::unique_ptr<TeskEditor> editor = std::make_unique<TeskEditor> (*processor, juce::File(), juce::File());
};
} // namespace

// The handler of a chosen file: the processor's result in the status line, the bank replaced only on success,
// and the replaced oscillator's wave history ended, since the import is not a step of it.
TEST_F (ImportChosenFile, ReportsTheResultAndReplacesTheBankOnlyOnSuccess)
{
    struct Case
    {
        const char* what;
        juce::File file;
        int slot;
        int frameSize;
        juce::String status; // empty: nothing happens
        int frames;          // of the imported bank; 0 when the bank is kept
    };
    const auto fourFrames = writeWave ("four.wav", 4096);
    const auto notAudio = folder.getChildFile ("notes.wav");
    ASSERT_TRUE (notAudio.replaceWithText ("RIFF, but only in name"));
    const Case cases[] {
        { "four frames of 1024", fourFrames, 0, 1024, imported, 4 },
        { "into oscillator D", fourFrames, 3, 1024, imported, 4 },
        { "the same file at 2048", fourFrames, 5, 2048, imported, 2 },
        { "partial frames", writeWave ("partial.wav", 4000), 0, 1024, wrongLength, 0 },
        { "seventeen frames", writeWave ("seventeen.wav", 17408), 1, 1024, wrongLength, 0 },
        { "not audio", notAudio, 2, 1024, "Cannot read audio file.", 0 },
        { "dialog cancelled", juce::File(), 0, 1024, {}, 0 },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        WaveView view (*processor, c.slot);
        ASSERT_TRUE (view.insertFrame (false));
        editor->statusMessage.setText ("before", juce::dontSendNotification);
        std::vector<std::shared_ptr<const tesk::Bank>> before;
        for (int slot = 0; slot < 6; ++slot)
            before.push_back (processor->currentBank (slot));

        EXPECT_EQ (editor->importChosenFile (c.slot, c.file, c.frameSize), c.status);
        EXPECT_EQ (editor->statusMessage.getText(), c.status.isEmpty() ? juce::String ("before") : c.status);
        for (int slot = 0; slot < 6; ++slot)
        {
            if (slot != c.slot || c.frames == 0)
            {
                EXPECT_EQ (processor->currentBank (slot), before[(size_t) slot]) << "slot " << slot;
            }
        }
        if (c.frames > 0)
        {
            EXPECT_EQ (processor->currentBank (c.slot)->frames, c.frames);
            EXPECT_FALSE (view.canUndo());
        }
        else
        {
            EXPECT_TRUE (view.canUndo());
        }
    }
}

namespace
{
/** A bare Xvfb has no window manager, so atoms one would create are missing, and the framework's set-up of a
    new window draws BadAtom errors that Xlib's default handler turns into an exit. A host, like a standalone
    JUCE application, ignores such errors; from here on this test program does too. */
void ignoreXErrors()
{
    using Handler = int (*) (void*, void*);
    static const bool installed = []
    {
        auto* library = dlopen ("libX11.so.6", RTLD_NOW);
        auto* set = library != nullptr ? reinterpret_cast<Handler (*) (Handler)> (dlsym (library, "XSetErrorHandler")) : nullptr;
        if (set != nullptr)
            set ([] (void*, void*) { return 0; });
        return set != nullptr;
    }();
    juce::ignoreUnused (installed);
}

/** Under load (many Xvfb servers starting side by side) the framework can find no screen at all, and the
    dialog then centres itself on a primary display that does not exist. Asks again for a while; a display
    that never names a screen cannot show a dialog, and the test says so rather than crash. */
bool displayKnown()
{
    // The framework hands out its display list as const, though refreshing it is public.
    auto& displays = const_cast<juce::Displays&> (juce::Desktop::getInstance().getDisplays());
    return tesk::test::runLoopUntil ([&]
                                     {
                                         if (displays.getPrimaryDisplay() == nullptr)
                                             displays.refresh();
                                         return displays.getPrimaryDisplay() != nullptr;
                                     },
                                     5000);
}

/** The framework's own file dialog, which the import opens where the system offers none. */
juce::FileChooserDialogBox* openDialog()
{
    auto& desktop = juce::Desktop::getInstance();
    for (int i = 0; i < desktop.getNumComponents(); ++i)
        if (auto* box = dynamic_cast<juce::FileChooserDialogBox*> (desktop.getComponent (i)))
            return box;
    return nullptr;
}

juce::FileBrowserComponent* browserIn (juce::Component& root)
{
    if (auto* browser = dynamic_cast<juce::FileBrowserComponent*> (&root))
        return browser;
    for (auto* child : root.getChildren())
        if (auto* browser = browserIn (*child))
            return browser;
    return nullptr;
}

/** Picks a file in the open dialog and confirms (or cancels) it, as a user would. */
void answerDialog (const juce::File& file, bool confirm)
{
    auto* box = openDialog();
    ASSERT_NE (box, nullptr);
    auto* browser = browserIn (*box);
    ASSERT_NE (browser, nullptr);
    browser->setRoot (file.getParentDirectory());
    browser->setFileName (file.getFileName());
    box->exitModalState (confirm ? 1 : 0);
}
} // namespace

// The whole road through the dialog: the frame size is the one selected when it opened, a cancelled dialog
// changes nothing, and a dialog still open when the editor closes does nothing afterwards.
TEST_F (ImportChosenFile, TheDialogImportsWithTheFrameSizeFixedAtOpening)
{
    if (juce::FileChooser::isPlatformDialogAvailable())
        GTEST_SKIP() << "a system file dialog (zenity or kdialog) cannot be answered from a test";
    ignoreXErrors();
    if (! displayKnown())
        GTEST_SKIP() << "the X server names no screen, so no dialog can be shown";
    const auto file = writeWave ("four.wav", 4096);

    editor->importFrameSize.setSelectedId (3, juce::dontSendNotification); // 1024
    editor->chooseImport (2);
    editor->importFrameSize.setSelectedId (4, juce::dontSendNotification); // 2048, too late for this import
    answerDialog (file, true);
    ASSERT_TRUE (tesk::test::runLoopUntil ([&] { return editor->statusMessage.getText() == imported; }));
    EXPECT_EQ (processor->currentBank (2)->frames, 4);
    EXPECT_EQ (openDialog(), nullptr);

    // Cancelled: nothing changes.
    editor->statusMessage.setText ("before", juce::dontSendNotification);
    auto bank = processor->currentBank (4);
    editor->chooseImport (4);
    answerDialog (file, false);
    tesk::test::runLoopFor (100);
    EXPECT_EQ (processor->currentBank (4), bank);
    EXPECT_EQ (editor->statusMessage.getText(), "before");

    // A second dialog replaces one still open; closing the editor drops the open one without effect.
    editor->chooseImport (4);
    editor->chooseImport (4);
    ASSERT_NE (openDialog(), nullptr);
    editor.reset();
    tesk::test::runLoopFor (100);
    EXPECT_EQ (openDialog(), nullptr);
    EXPECT_EQ (processor->currentBank (4), bank);
}

// The two "Import" buttons: A's imports into oscillator A, B's into whichever oscillator the second view shows.
TEST_F (ImportChosenFile, TheImportButtonsImportIntoTheShownOscillator)
{
    if (juce::FileChooser::isPlatformDialogAvailable())
        GTEST_SKIP() << "a system file dialog (zenity or kdialog) cannot be answered from a test";
    ignoreXErrors();
    if (! displayKnown())
        GTEST_SKIP() << "the X server names no screen, so no dialog can be shown";
    const auto file = writeWave ("four.wav", 4096);
    struct Case
    {
        juce::Button* button;
        int shownKind;
        int slot;
    };
    for (const auto& c : { Case { &editor->importA, 1, 0 }, Case { &editor->importB, 3, 3 }, Case { &editor->importB, 1, 1 } })
    {
        SCOPED_TRACE (c.slot);
        editor->waveB.kind = c.shownKind;
        const auto before = processor->currentBank (c.slot);
        c.button->onClick();
        answerDialog (file, true);
        ASSERT_TRUE (tesk::test::runLoopUntil ([&] { return processor->currentBank (c.slot) != before; }));
        EXPECT_EQ (processor->currentBank (c.slot)->frames, 4);
    }
}
