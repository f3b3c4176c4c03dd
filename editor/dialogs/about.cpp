/*
 * Builds a two-page dialog entirely in its constructor; afterwards only the current page and the
 * caption of the closing button change. Captions pass through Tr, and pictures through
 * AboutPicture, which relies on ResourceImage from the button grid popup. Clicks on addresses and
 * site buttons go to the launcher, while the link to the second page stays inside the dialog and
 * calls ShowTab. The widgets get Qt parents, so nothing is deleted here.
 */
#include "editor/dialogs/about.h"

#include "editor/dialogs/button_grid_popup.h"
#include "editor/shell/build_info.h"
#include "editor/shell/dialog_seams.h"
#include "editor/shell/launcher.h"
#include "platform/guarded.h"

#include <QCoreApplication>
#include <QHBoxLayout>
#include <QIcon>
#include <QLabel>
#include <QPixmap>
#include <QPushButton>
#include <QTabWidget>
#include <QVBoxLayout>

namespace {

// The context is a plain string, so translations are found only under exactly this name; with no
// match Qt returns the source text.
QString Tr(const char* text) { return QCoreApplication::translate("TFrmAbout", text); }

// The resource picture, sharp on a display with twice the pixels.
QPixmap AboutPicture(const QString& name) {
  // The double-size variant is tried first; a null image means there is none, and the plain name
  // is used instead.
  QImage image = ResourceImage(name + QStringLiteral("@2X"));
  if (!image.isNull()) {
    // With a ratio of 2, a picture 200 pixels wide takes up 100 units of layout, so both variants
    // appear at the same size.
    image.setDevicePixelRatio(2);
    return QPixmap::fromImage(image);
  }
  // If this picture is missing too, the result is a null pixmap and the caller simply shows no
  // picture.
  return QPixmap::fromImage(ResourceImage(name));
}

// A label that shows an address as a link; clicking it opens the address.
QLabel* AddressLabel(QWidget* parent, const char* name, const QString& url) {
  // The address is escaped both as attribute and as visible text, because an & or a quote in it
  // would otherwise be read as markup.
  auto* label = new QLabel(QStringLiteral("<a href=\"%1\">%2</a>").arg(url.toHtmlEscaped(), url.toHtmlEscaped()), parent);
  label->setObjectName(QString::fromLatin1(name));
  label->setTextFormat(Qt::RichText);
  label->setTextInteractionFlags(Qt::LinksAccessibleByMouse | Qt::LinksAccessibleByKeyboard);
  label->setCursor(Qt::PointingHandCursor);
  // The handler opens the captured, unescaped address and ignores the link text the signal brings.
  // QLabel emits this signal because opening external links by itself is off by default.
  ConnectGuarded(label, &QLabel::linkActivated, label, [url](const QString&) { Launcher().OpenUrl(url); });
  return label;
}

}  // namespace

TFrmAbout::TFrmAbout(QWidget* parent) : TKitDialog(parent) {
  setObjectName(QStringLiteral("FrmAbout"));
  setWindowTitle(Tr("About Zorbix"));
  auto* column = new QVBoxLayout(Body());
  column->setContentsMargins(0, 0, 0, 0);
  tabAbout = new QTabWidget(Body());
  tabAbout->setObjectName(QStringLiteral("tabAbout"));
  column->addWidget(tabAbout);

  // The about tab.
  auto* about = new QWidget(tabAbout);
  auto* aboutRow = new QHBoxLayout(about);
  auto* logo = new QLabel(about);
  logo->setObjectName(QStringLiteral("imgLogo"));
  logo->setPixmap(AboutPicture(QStringLiteral("IMGABOUT_LOGO")));
  logo->setAlignment(Qt::AlignTop | Qt::AlignHCenter);
  aboutRow->addWidget(logo);
  auto* aboutColumn = new QVBoxLayout;
  aboutRow->addLayout(aboutColumn, 1);
  auto* name = new QLabel(Tr("Zorbix"), about);
  name->setObjectName(QStringLiteral("lbProgramName"));
  QFont big = name->font();
  // The size is relative to the label's own font, so a 10 point font gives an 18 point title.
  big.setPointSizeF(big.pointSizeF() * 1.8);
  big.setBold(true);
  name->setFont(big);
  aboutColumn->addWidget(name);
  lbVersion = new QLabel(Tr("Version %1").arg(ZorbixVersionText()), about);
  lbVersion->setObjectName(QStringLiteral("lbVersion"));
  lbVersion->setTextInteractionFlags(Qt::TextSelectableByMouse);
  aboutColumn->addWidget(lbVersion);
  lbNotice = new QLabel(Tr("Free software, provided as is, without any warranty."), about);
  lbNotice->setObjectName(QStringLiteral("lbNotice"));
  lbNotice->setWordWrap(true);
  aboutColumn->addWidget(lbNotice);
  aboutColumn->addSpacing(8);
  // The source text holds a backslash and an n as two characters, and that is also the lookup key.
  // The replacement into a real line break comes after the translation, so that it works on
  // translated texts as well.
  lbDescription = new QLabel(Tr("Zorbix makes annotated screenshots, diagrams and animated pictures.\\nSave them as "
                                "SVG, PNG or as a project to edit again later.")
                                 .replace(QStringLiteral("\\n"), QStringLiteral("\n")),
                             about);
  lbDescription->setObjectName(QStringLiteral("lbDescription"));
  lbDescription->setWordWrap(true);
  aboutColumn->addWidget(lbDescription);
  aboutColumn->addSpacing(8);
  lbWebsite = AddressLabel(about, "lbWebsite", ZorbixHomePage());
  aboutColumn->addWidget(lbWebsite);
  // The target "#like" is no address; it only makes the text clickable, and the handler below
  // switches the page.
  lbLike = new QLabel(QStringLiteral("<a href=\"#like\">%1</a>").arg(Tr("Give Zorbix a Like...").toHtmlEscaped()), about);
  lbLike->setObjectName(QStringLiteral("lbLike"));
  lbLike->setTextFormat(Qt::RichText);
  lbLike->setTextInteractionFlags(Qt::LinksAccessibleByMouse | Qt::LinksAccessibleByKeyboard);
  lbLike->setCursor(Qt::PointingHandCursor);
  ConnectGuarded(lbLike, &QLabel::linkActivated, this, [this](const QString&) { ShowTab(1); });
  aboutColumn->addWidget(lbLike);
  aboutColumn->addStretch(1);
  tabAbout->addTab(about, Tr("About"));

  // The like tab.
  auto* like = new QWidget(tabAbout);
  auto* likeColumn = new QVBoxLayout(like);
  auto* invitation = new QLabel(Tr("Do you like Zorbix? Tell your friends about it! And give us a like and a quick "
                                   "review on these websites:"),
                                like);
  invitation->setObjectName(QStringLiteral("lbInvitation"));
  invitation->setWordWrap(true);
  likeColumn->addWidget(invitation);
  // The captions start with room for the site's icon, which sits at the button's left.
  const QString room(31, QLatin1Char(' '));
  // The site number ties together the object name, the icon resource and the page to open: 1 gives
  // btnLike1 and IMGABOUT_SITE_1. The lambda captures locals by reference, so it must not outlive
  // the constructor.
  auto makeLike = [&](int site, const QString& caption) {
    auto* button = new QPushButton(room + caption, like);
    button->setObjectName(QStringLiteral("btnLike%1").arg(site));
    button->setIcon(QIcon(AboutPicture(QStringLiteral("IMGABOUT_SITE_%1").arg(site))));
    button->setIconSize(QSize(24, 24));
    button->setStyleSheet(QStringLiteral("QPushButton { text-align: left; padding: 6px; }"));
    // The click handler takes its own copy of this string, since the local is gone by the time of
    // a click.
    const QString url = ZorbixReviewPage(site);
    button->setToolTip(url);
    ConnectGuarded(button, &QPushButton::clicked, this, [url] { Launcher().OpenUrl(url); });
    likeColumn->addWidget(button);
    return button;
  };
  btnLike0 = makeLike(0, Tr("Like Zorbix on Slashdot"));
  btnLike1 = makeLike(1, Tr("Like Zorbix on AlternativeTo"));
  likeColumn->addSpacing(8);
  lbWebsite2 = AddressLabel(like, "lbWebsite2", ZorbixHomePage());
  likeColumn->addWidget(lbWebsite2);
  likeColumn->addStretch(1);
  tabAbout->addTab(like, Tr("Like"));

  // One button closes either tab; its caption follows the tab.
  QPushButton* close = AddButton(Tr("OK"), mr::Ok, QStringLiteral("btnClose"), true);
  // Connected after both pages are added, so the change to index 0 on adding the first page does
  // not arrive here; the button therefore starts with the caption that belongs to that page.
  ConnectGuarded(tabAbout, &QTabWidget::currentChanged, close,
          [close](int index) { close->setText(index == 0 ? Tr("OK") : Tr("Close")); });
  SetMinimumClientSize(480, 260);
}

// Out-of-range values are clamped: with two pages, 5 selects page 1 and -1 selects page 0.
void TFrmAbout::ShowTab(int index) { tabAbout->setCurrentIndex(qBound(0, index, tabAbout->count() - 1)); }
