// The start-up options dialog.
//
// Esc or Up in a later field starts the dialog again from the first field; each answer already accepted stays
// in memory. Only the last step saves.
#include "shell/StartUpOptions.h"

#include <optional>
#include <string>

#include "console/Console.h"
#include "console/InputField.h"
#include "console/Keys.h"
#include "common/ConfigFile.h"
#include "shell/MainScreen.h"

namespace sd {

const std::array<std::string_view, 4> CaseSearchNames{"Case Sensitive", "UPPER CASE", "lower case", "Mixed Case"};

namespace {

constexpr int EditorFieldWidth = 40;
constexpr int EditorShownWidth = 38;  // columns 33-70
constexpr int PortFieldWidth = 15;

enum class FieldEnd { Accepted, Restart };

struct Dialog {
  ProgramState& state;
  const ColourScheme& c = state.settings.colours;

  // One field in the dialog's field colours; true when it ended with Esc or Up.
  bool ask(int row, int column, int width, std::string& text, FieldCharacterTest alsoTakes = nullptr) const {
    int exitCode = 0;
    InputField(row, column, width, c.MenuBg, c.MenuFg, exitCode, text, alsoTakes);
    return exitCode == ExitEsc || exitCode == dos::Up;
  }
  void write(int row, int column, std::string_view text) const { WriteAt(row, column, text, c.MenuFg, c.MenuBg); }
  // Replaces a prompt by its confirmation line: the row cleared, the label, the value (UTF-8) in `valueColour`.
  void confirm(int row, int clearWidth, std::string_view label, std::string_view value, int valueColour) const {
    write(row, 11, std::string(clearWidth, ' '));
    write(row, 11, label);
    SetColours(valueColour, c.MenuBg);
    WriteUtf8Text(value);
  }

  // Asks a one-digit field until one of the allowed digits is entered.
  std::optional<char> askDigit(int row, std::string_view prompt, int fieldColumn, int current,
                               std::string_view allowed) const {
    for (;;) {
      write(row, 11, prompt);
      std::string text = std::to_string(current);
      if (ask(row, fieldColumn, 1, text)) return std::nullopt;
      if (text.size() == 1 && allowed.find(text[0]) != std::string_view::npos) return text[0];
      Beep();
    }
  }

  FieldEnd editor() const {
    Settings& s = state.settings;
    write(14, 11, "Current Editor is: ");
    const std::string shown = FieldText(s.externalCommand, EditorFieldWidth);
    std::string text = shown;
    if (ask(14, 30, EditorFieldWidth, text, ConfigTextTakes)) return FieldEnd::Restart;
    // A longer command (from a hand-edited file) passed through unchanged is kept whole.
    // Blanks alone would be saved as no command at all, which reads back as a file that ends early.
    if (text.find_first_not_of(' ') == std::string::npos) s.externalCommand = "Custom";
    else if (text != shown) s.externalCommand = text;
    // The confirmation shows what fits before the window's right frame.
    confirm(14, 59, "Editor on Start-Up is ", FieldText(s.externalCommand, EditorShownWidth), c.FirstLetterFg);
    return FieldEnd::Accepted;
  }

  FieldEnd sound() const {
    const auto digit = askDigit(15, "Choose:  1. Sound on   2. Sound off:", 48, state.settings.sound, "12");
    if (!digit) return FieldEnd::Restart;
    state.settings.sound = *digit - '0';
    confirm(15, 50, "Sound toggle on Start-Up is ", state.settings.soundOn() ? "on." : "off.", c.FirstLetterFg);
    return FieldEnd::Accepted;
  }

  FieldEnd searchDisplay() const {
    const auto digit = askDigit(16, "Choose:  0. Display on   1. Display off:", 52, state.settings.searchDisplay, "01");
    if (!digit) return FieldEnd::Restart;
    state.settings.searchDisplay = *digit - '0';
    confirm(16, 50, "Scripture Display on Start-Up is ", state.settings.searchDisplay == 0 ? "on." : "off.",
            c.FirstLetterFg);
    return FieldEnd::Accepted;
  }

  FieldEnd printerPort() const {
    for (;;) {
      write(17, 11, "Printer Port:");
      std::string text = FieldText(state.settings.printerPort, PortFieldWidth);
      if (ask(17, 25, PortFieldWidth, text, ConfigTextTakes)) return FieldEnd::Restart;
      while (!text.empty() && text.back() == ' ') text.pop_back();
      // A port of spaces only would be saved as no port at all: it counts as empty.
      if (text.empty()) {
        Beep();
        continue;
      }
      state.settings.printerPort = text;
      confirm(17, 50, "Printer Port on Start-Up is ", text, c.MenuFg);
      return FieldEnd::Accepted;
    }
  }
};

}  // namespace

Next RunStartUpOptions(ProgramState& state) {
  Settings& settings = state.settings;
  const Dialog dialog{state};
  const ColourScheme& c = settings.colours;
  for (;;) {
    DrawWindow({8, 12, 70, 19}, {FrameStyle::Double, WindowOptions::Shadowed, c.MenuFg, c.MenuBg}, "Start-Up Options");
    dialog.write(13, 11, "Choose your default case search:");
    for (int mode = 1; mode <= 4; ++mode)
      dialog.write(14 + mode, 13, NumberText(mode) + " - " + std::string(CaseSearchNames[mode - 1]));
    std::string text = std::to_string(settings.caseMode);
    if (dialog.ask(13, 44, 1, text) || text.empty()) {
      RestoreScreen(state.ScreenBuffer1);
      RedrawMenuBar(state);
      return {Place::Menu, OptionsMenu};
    }
    if (text[0] < '1' || text[0] > '4') {
      Beep();
      continue;
    }
    settings.caseMode = text[0] - '0';

    DrawWindow({9, 13, 69, 18}, {FrameStyle::Blank, WindowOptions::Plain, c.MenuFg, c.MenuBg});
    dialog.write(13, 11, "Your default case search is: ");
    SetColours(c.FirstLetterFg, c.MenuBg);
    WriteText(CaseSearchNames[settings.caseMode - 1]);

    if (dialog.editor() == FieldEnd::Restart) continue;
    if (dialog.sound() == FieldEnd::Restart) continue;
    if (dialog.searchDisplay() == FieldEnd::Restart) continue;
    if (dialog.printerPort() == FieldEnd::Restart) continue;
    SaveSettings(settings);
    return {Place::MainScreen};
  }
}

}  // namespace sd
