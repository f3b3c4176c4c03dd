#pragma once

// The syntax-colour dialog: font, size, line numbers and dark background of highlighted code, and the
// colour and style of every element kind of every highlighter, with a live example. Beside it the routines
// that read the "[Syntax Highlight]" lines and colour a highlighter, which the code button uses too.
//
// The lines are name=value (names without regard to case): SynFormatFont, SynFormatSize (points),
// SynFormatDarkMode and SynFormatLine (1 or 0), SynLastHighlighter (a menu name), and per customised
// highlighter its class name = "kind:colour,style;" for every kind in order (colour a signed Windows
// colour, 536870911 for none; style 1 bold + 2 italic + 4 underlined).

#include "editor/dialogs/kit_dialog.h"
#include "platform/highlight/syn_highlighter.h"
#include "platform/types.h"

#include <QColor>
#include <QWidget>

#include <memory>
#include <vector>

class QCheckBox;
class QComboBox;
class QListWidget;
class TColorButton;
class TFMXColorSelection;
class THtPanel;
class TStringList;

// The value of AName, ADefault when it is empty.
QString GetSynValue(const TStringList& AList, const QString& AName, const QString& ADefault);
// The value as a whole number, ADefault when it is none.
Integer GetSynInt(const TStringList& AList, const QString& AName, Integer ADefault);
// Whether the value (ADefault when it is no whole number) is 1.
bool GetSynBool(const TStringList& AList, const QString& AName, Integer ADefault);
// The editor's default colours for the kinds it names; the other kinds keep the highlighter's own.
void ApplyDefaultHighlighterColors(TSynCustomHighlighter& AHighlighter);
// The stored colours of the highlighter, when the list holds them; it is then marked customised.
void LoadHighlighterColors(const TStringList& AList, TSynCustomHighlighter& AHighlighter);
// Appends the highlighter's line.
void SaveHighlighterColors(TStringList& AList, const TSynCustomHighlighter& AHighlighter);
// A highlighter colour (red lowest, the top byte ignored) as an opaque colour, and back with the top
// byte $FF, as a picked colour is stored.
TAlphaColor SynColorToAlphaColor(uint32_t AColor);
uint32_t AlphaColorToSynColor(TAlphaColor AColor);

// The example: an HTML panel painted in a widget.
class TSynExampleView : public QWidget {
 public:
  explicit TSynExampleView(QWidget* parent = nullptr);
  ~TSynExampleView() override;
  void SetHTML(const QString& html);
  QString HTML() const { return FHTML; }
  // The ground of the whole box: the one the example is formatted for (none: the look's own).
  void SetGround(const QColor& ground);
  THtPanel& Panel() { return *FPanel; }

 protected:
  void paintEvent(QPaintEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;

 private:
  std::unique_ptr<THtPanel> FPanel;
  QString FHTML;
  QColor FGround;
};

class TFrmSyntaxConfig : public TKitDialog {
 public:
  explicit TFrmSyntaxConfig(QWidget* parent = nullptr);
  ~TFrmSyntaxConfig() override;

  void InitConfig(const TStringList& AStrings);
  // Replaces the list's content with the dialog's settings.
  void SaveConfig(TStringList& AStrings) const;
  void DisplayExample();

  TFMXColorSelection* ColorSelection() const { return FColorSelection; }
  void SetColorSelection(TFMXColorSelection* Value) { FColorSelection = Value; }
  // The highlighter shown at row i of the list.
  TSynCustomHighlighter* Highlighter(int i) const;
  // The text the example shows (the exported sample in its body).
  QString ExampleHTML() const;

  QListWidget* lbList;
  QListWidget* LbElements;
  TColorButton* btnTextColor;
  QCheckBox* cbBold;
  QCheckBox* cbItalic;
  QCheckBox* cbUnderlined;
  QPushButton* btnReset;
  QComboBox* cbDefaultFontname;
  QComboBox* cbDefaultFontsize;
  QCheckBox* cbLineNumbers;
  QCheckBox* cbDarkmode;
  QWidget* pnlExample;
  TSynExampleView* HTML;

 private:
  void lbListChange();
  void LbElementsChange();
  void AttributeChanged();
  void btnTextColorClick();
  void btnResetClick();
  void SettingsChange();
  TSynHighlighterAttribute* SelectedAttribute() const;
  int FontSizeValue() const;

  std::vector<std::unique_ptr<TSynCustomHighlighter>> FHighlighters;
  TFMXColorSelection* FColorSelection = nullptr;
  bool FUpdating = false;
};
