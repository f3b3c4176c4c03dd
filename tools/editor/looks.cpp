#include "tools/editor/looks.h"

#include "editor/shell/app_style.h"
#include "editor/shell/dialog_seams.h"
#include "editor/shell/launcher.h"
#include "editor/shell/shell_routines.h"
#include "editor/shell/userdata.h"
#include "platform/exception.h"
#include "platform/guarded.h"
#include "tools/editor/view_messages.h"

#include <QAction>
#include <QActionGroup>
#include <QCoreApplication>
#include <QEvent>
#include <QFileInfo>
#include <QLabel>
#include <QLayout>
#include <QMenu>
#include <QMouseEvent>
#include <QScrollArea>
#include <QSplitter>
#include <QStyle>
#include <QToolButton>

#include <algorithm>
#include <vector>

// The looks are compiled into this library: its initializer must be referenced to be linked (and
// declared outside any namespace).
static void EnsureStyles() {
  static const bool once = [] {
    Q_INIT_RESOURCE(styles);
    return true;
  }();
  (void)once;
}

namespace {

QString Tr(const char* text) { return QCoreApplication::translate("TfrmMAIN", text); }

constexpr int kCaptionedToolbarHeight = 56;
constexpr int kIconToolbarHeight = 45;
constexpr int kToolsPanelWidth = 205;
// How far left of the splitter the pointer must go to bring the hidden panel back.
constexpr int kToolsPanelReturn = 50;

// The buttons of a toolbar group, in their order.
std::vector<QToolButton*> GroupButtons(QWidget* group) {
  std::vector<QToolButton*> buttons;
  QLayout* layout = group->layout();
  for (int i = 0; layout && i < layout->count(); ++i)
    if (auto* b = qobject_cast<QToolButton*>(layout->itemAt(i)->widget())) buttons.push_back(b);
  return buttons;
}

// The drag of the splitter between the work area and the tools panel.
class TSplitterWatch : public QObject {
 public:
  TSplitterWatch(QObject* parent, std::function<void(int)> pressed, std::function<void(int)> dragged)
      : QObject(parent), FPressed(std::move(pressed)), FDragged(std::move(dragged)) {}

 protected:
  bool eventFilter(QObject*, QEvent* event) override {
    if (event->type() == QEvent::MouseButtonPress) {
      auto* mouse = static_cast<QMouseEvent*>(event);
      if (mouse->button() != Qt::LeftButton) return false;
      FPressed(int(mouse->position().x()));
      return true;
    }
    if (event->type() == QEvent::MouseMove) {
      auto* mouse = static_cast<QMouseEvent*>(event);
      if (!(mouse->buttons() & Qt::LeftButton)) return false;
      FDragged(int(mouse->position().x()));
      return true;
    }
    return false;
  }

 private:
  std::function<void(int)> FPressed;
  std::function<void(int)> FDragged;
};

}  // namespace

TMainLooks::TMainLooks(QWidget* window, TLooksHost host) : QObject(window), FWindow(window), FHost(std::move(host)) {}

QAction* TMainLooks::Item(const char* name) const { return FWindow->findChild<QAction*>(QString::fromLatin1(name)); }

void TMainLooks::AddMenu(QMenu* menu) {
  QMenu* ui = menu->addMenu(Tr("&User Interface"));
  ui->setObjectName(QStringLiteral("mnuViewUI"));
  ui->menuAction()->setObjectName(QStringLiteral("mnuViewUI"));
  auto item = [this, ui](const char* name, const char* caption, intptr_t tag, void (TMainLooks::*handler)(QObject*)) {
    QAction* a = ui->addAction(Tr(caption));
    a->setObjectName(QString::fromLatin1(name));
    SetWidgetTag(a, tag);
    a->setCheckable(true);
    ConnectGuarded(a, &QAction::triggered, this, [this, a, handler] { (this->*handler)(a); });
    return a;
  };
  auto* themes = new QActionGroup(ui);
  int themeTag = 0;
  for (const auto& [name, caption] : {std::pair{"mnuViewUIAuto", QT_TRANSLATE_NOOP("TfrmMAIN", "&Automatic Colors")},
                                      std::pair{"mnuViewUILight", QT_TRANSLATE_NOOP("TfrmMAIN", "&Light Colors")},
                                      std::pair{"mnuViewUIDark", QT_TRANSLATE_NOOP("TfrmMAIN", "&Dark Colors")}})
    themes->addAction(item(name, caption, themeTag++, &TMainLooks::mnuViewUIAutoClick));
  ui->addSeparator();
  QAction* icons = ui->addAction(Tr("Show &Toolbar Icons and Text"));
  icons->setObjectName(QStringLiteral("mnuViewToolbarIcon"));
  icons->setCheckable(true);
  ConnectGuarded(icons, &QAction::triggered, this, [this] { mnuViewToolbarIconClick(); });
  ui->addSeparator();
  auto* languages = new QActionGroup(ui);
  int languageTag = 0;
  for (const auto& [name, caption] : {std::pair{"mnuViewUILangEN", QT_TRANSLATE_NOOP("TfrmMAIN", "&English")},
                                      std::pair{"mnuViewUILangDE", QT_TRANSLATE_NOOP("TfrmMAIN", "&German")},
                                      std::pair{"mnuViewUILangFR", QT_TRANSLATE_NOOP("TfrmMAIN", "&French")}})
    languages->addAction(item(name, caption, languageTag++, &TMainLooks::mnuViewUILangClick));
}

void TMainLooks::AttachToolbar(QWidget* toolbar, QWidget* fileGroup, QWidget* insertGroup) {
  pnlToolbar = toolbar;
  tbFile = fileGroup;
  tbInsert = insertGroup;
  pnlToolbar->setAttribute(Qt::WA_StyledBackground);
}

void TMainLooks::AttachToolsPanel(QWidget* panel, QSplitter* panels) {
  pnlTools = panel;
  splitTools = panels;
  // The splitter lies between the work area and the tools panel, in their row.
  QWidget* client = pnlTools->parentWidget();
  auto* row = qobject_cast<QBoxLayout*>(client->layout()->itemAt(1)->layout());
  splitToolsBar = new QWidget(client);
  splitToolsBar->setObjectName(QStringLiteral("splitToolsBar"));
  splitToolsBar->setFixedWidth(5);
  splitToolsBar->setCursor(Qt::SplitHCursor);
  splitToolsBar->installEventFilter(new TSplitterWatch(
      splitToolsBar, [this](int x) { FSplitPressX = x; },
      [this](int x) { RunGuarded([&] { splitToolsMouseMove(x - FSplitPressX); }); }));
  if (row) row->insertWidget(row->indexOf(pnlTools), splitToolsBar);
}

// --- Theme ------------------------------------------------------------------------------------------------

void TMainLooks::ShowStoredLooks() {
  static const char* const kThemeItems[] = {"mnuViewUIAuto", "mnuViewUILight", "mnuViewUIDark"};
  const int theme = qBound(0, int(Userdata->UserTheme()), 2);
  Item(kThemeItems[theme])->setChecked(true);
  ApplyTheme();
  Item("mnuViewToolbarIcon")->setChecked(Userdata->ToolbarIconsText);
  UpdateToolbarLayout();
}

void TMainLooks::ApplyTheme() {
  try {
    EnsureStyles();
    const bool dark = Userdata->CurrentThemeDarkmode();
    ApplyStyleResource(dark ? QStringLiteral("WINDARK") : QStringLiteral("WINLIGHT"));
    FHost.LookApplied(dark);
  } catch (...) {
    // The look that was there stays.
  }
}

void TMainLooks::mnuViewUIAutoClick(QObject* sender) {
  if (FHost.IsUpdatingControls()) return;
  const bool wasDark = Userdata->CurrentThemeDarkmode();
  switch (WidgetTag(sender)) {
    case 1:
      Userdata->SetUserTheme(TSystemThemeKind::Light);
      break;
    case 2:
      Userdata->SetUserTheme(TSystemThemeKind::Dark);
      break;
    default:
      Userdata->SetUserTheme(TSystemThemeKind::Unspecified);
      break;
  }
  ApplyTheme();
  const bool dark = Userdata->CurrentThemeDarkmode();
  if (dark != wasDark) FHost.DarknessChanged(dark);
}

// --- Toolbar ----------------------------------------------------------------------------------------------

void TMainLooks::mnuViewToolbarIconClick() {
  if (FHost.IsUpdatingControls()) return;
  QAction* item = Item("mnuViewToolbarIcon");
  Userdata->ToolbarIconsText = item && item->isChecked();
  UpdateToolbarLayout();
}

void TMainLooks::UpdateToolbarLayout() {
  const bool captions = Userdata && Userdata->ToolbarIconsText;
  const int height = captions ? kCaptionedToolbarHeight : kIconToolbarHeight;
  pnlToolbar->setUpdatesEnabled(false);
  pnlToolbar->setFixedHeight(height);
  for (QWidget* group : {tbFile, tbInsert}) {
    QLayout* layout = group->layout();
    layout->setSpacing(0);
    int sum = 0;
    for (QToolButton* button : GroupButtons(group)) {
      int width = height - 1;
      // The caption is the button's own text; the icon stays on either way.
      if (button->text().size() >= 2) {
        button->setToolButtonStyle(captions ? Qt::ToolButtonTextUnderIcon : Qt::ToolButtonIconOnly);
        if (captions) width = std::max(width, button->fontMetrics().horizontalAdvance(button->text()) + 8);
      }
      button->setFixedSize(width, height - 1);
      for (QLabel* mark : button->findChildren<QLabel*>(QString(), Qt::FindDirectChildrenOnly)) {
        if (mark->text().size() >= 2) {
          mark->setVisible(captions);
          continue;
        }
        const int markHeight = mark->sizeHint().height();
        if (captions) {
          // Beside the caption, on the button's bottom edge.
          const int markWidth = mark->sizeHint().width();
          mark->setGeometry(width - markWidth - 2, height - 1 - markHeight, markWidth, markHeight);
        } else {
          mark->setGeometry(0, height - 1 - markHeight, width, markHeight);
        }
        mark->raise();
      }
      const QMargins margins = button->contentsMargins();
      sum += width + margins.left() + margins.right();
    }
    group->setFixedWidth(sum + (group == tbFile ? 20 : 2));
    group->setFixedHeight(height);
  }
  pnlToolbar->setUpdatesEnabled(true);
}

// --- Language ---------------------------------------------------------------------------------------------

void TMainLooks::MarkLanguage(const QString& FileMenuTitle) {
  const QString exe = FHost.ProgramPath();
  const bool german = QFileInfo::exists(exe + QStringLiteral(".DE"));
  const bool french = QFileInfo::exists(exe + QStringLiteral(".FR"));
  QAction* en = Item("mnuViewUILangEN");
  QAction* de = Item("mnuViewUILangDE");
  QAction* fr = Item("mnuViewUILangFR");
  de->setEnabled(german);
  fr->setEnabled(french);
  fr->setVisible(french);
  if (german && FileMenuTitle.compare(QStringLiteral("&Datei"), Qt::CaseInsensitive) == 0) {
    de->setChecked(true);
    Userdata->UILanguage = QStringLiteral("DE");
  } else if (french && FileMenuTitle.compare(QStringLiteral("&Fichier"), Qt::CaseInsensitive) == 0) {
    fr->setChecked(true);
    Userdata->UILanguage = QStringLiteral("FR");
  } else {
    en->setChecked(true);
    Userdata->UILanguage = QStringLiteral("EN");
  }
}

void TMainLooks::mnuViewUILangClick(QObject* sender) {
  static const char* const kCodes[] = {"EN", "DE", "FR"};
  const QString previous = Userdata->UILanguage;
  Userdata->UILanguage = QString::fromLatin1(kCodes[qBound(0, int(WidgetTag(sender)), 2)]);
  if (FHost.IsUpdatingControls() || Userdata->UILanguage == previous) return;
  // Without the file the next start keeps the old language: asking to restart would mislead.
  try {
    if (!Userdata->SaveUILanguage()) {
      MessageDlg(SLanguageNotStored(), TMsgDlgType::Error, mb::OK);
      return;
    }
  } catch (const Exception& e) {
    MessageDlg(e.Message(), TMsgDlgType::Error, mb::OK);
    return;
  }
  if (MessageDlg(SRestartForLanguage(), TMsgDlgType::Confirmation, mb::Yes | mb::No) != mr::Yes) return;
  RestartForLanguage();
}

void TMainLooks::RestartForLanguage() {
  // The tabs close first, each with its question: a refusal leaves this editor as it was and starts
  // nothing, so that two editors never run side by side.
  QStringList files;
  if (!FHost.CloseDocuments(files)) return;
  FHost.HandOver();
  // The pictures that were open open again in the new editor, each as its question left it on disk.
  Launcher().StartProgram(FHost.ProgramPath(), files);
  FHost.Quit();
}

// --- Tools panel splitter -----------------------------------------------------------------------------------

int TMainLooks::ToolsPanelMinWidth() const {
  // The panels stack their controls at the width they are given: the panel must be as wide as the widest
  // control wants (its texts in the fonts and language in use), with room for a vertical scroll bar.
  int need = kToolsPanelWidth;
  if (!splitTools) return need;
  const int bar = FWindow->style()->pixelMetric(QStyle::PM_ScrollBarExtent);
  for (int i = 0; i < splitTools->count(); ++i) {
    QWidget* panel = splitTools->widget(i);
    if (!panel) continue;
    need = std::max(need, panel->minimumSizeHint().width());
    for (QScrollArea* area : panel->findChildren<QScrollArea*>()) {
      QWidget* content = area->widget();
      if (!content) continue;
      int inner = 0;
      for (QWidget* w : content->findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly))
        inner = std::max(inner, w->minimumSizeHint().width());
      if (inner <= 0) continue;
      // The stacks inset their controls by 14 on the left and 6 on the right.
      const int left = area->mapTo(panel, QPoint(0, 0)).x();
      need = std::max(need, inner + 20 + bar + 2 * area->frameWidth() + 2 * left);
    }
  }
  return need;
}

void TMainLooks::splitToolsMouseMove(int x) {
  if (pnlTools->isHidden()) {
    if (x < -kToolsPanelReturn) {
      pnlTools->setFixedWidth(ToolsPanelMinWidth());
      pnlTools->show();
    }
    return;
  }
  // Dragging left widens the panel, right narrows it; too narrow, it folds away.
  const int width = pnlTools->width() - x;
  if (width < ToolsPanelMinWidth()) {
    pnlTools->hide();
    return;
  }
  pnlTools->setFixedWidth(width);
}
