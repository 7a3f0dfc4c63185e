/*
 * Builds the launcher window: a title banner, an identification group holding the dossier number,
 * title and Tampon path with a browse button, and the "&Transfert" button. Key presses and focus
 * loss on the three line edits reach eventFilter, which applies the typing and leaving rules from
 * FieldRules. A transfer first applies the focused field's leaving rule, then passes the fields to
 * StartTransfer. On a refusal it shows the message and focuses the named control; otherwise it
 * closes. Closing saves the three fields to the ini path in every case, and the constructor must
 * build the controls before it loads the stored values into them.
 */
#include "expedix/ExpedixFrm.h"

#include "core/Paths.h"
#include "core/Ports.h"
#include "expedix/ExpedixSettings.h"
#include "expedix/FieldRules.h"
#include "expedix/TamponDialog.h"
#include "expedix/TitleBanner.h"
#include "expedix/TransferStart.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QGridLayout>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStyle>
#include <QVBoxLayout>

namespace sauvnet {

namespace {
// The banner's height and the fixed width of the whole window; the banner pixmap is drawn at the
// same width.
constexpr int kBannerHeight = 52;
constexpr int kWindowWidth = 420;

QLabel* namedLabel(const QString& name, const QString& text, QWidget* parent)
{
    auto* label = new QLabel(text, parent);
    label->setObjectName(name);
    return label;
}

QLineEdit* namedEdit(const QString& name, QWidget* parent)
{
    auto* edit = new QLineEdit(parent);
    edit->setObjectName(name);
    return edit;
}

// A typed character, as opposed to editing keys (backspace, arrows) and shortcuts.
bool isTypedCharacter(const QKeyEvent& key)
{
    // Shift is not in this set, so capitals and shifted symbols still count as typed characters.
    constexpr auto shortcutModifiers = Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier;
    const QString text = key.text();
    // Backspace, Enter and Tab carry a control character as their text, so the category test lets
    // them through to the edit unfiltered.
    return text.size() == 1 && !(key.modifiers() & shortcutModifiers) && text.at(0).category() != QChar::Other_Control;
}
} // namespace

// The order matters: buildControls creates the widgets that the next calls dereference, and
// LoadSettings overwrites the edits only once they exist.
ExpedixFrm::ExpedixFrm(const QString& programDir, Prompter& prompter, QWidget* parent)
    : QWidget(parent), m_programDir(programDir), m_iniFileName(ExpedixIniPath(programDir)), m_prompter(prompter)
{
    setObjectName(QStringLiteral("ExpedixFrm"));
    setWindowTitle(ExpedixTitle());
    setWindowIcon(style()->standardIcon(QStyle::SP_ArrowUp));
    buildControls();
    arrangeTabOrder();
    NumCb->setCurrentIndex(0);
    LoadSettings();
    Bouton[0]->setFocus();
}

void ExpedixFrm::buildControls()
{
    ImgTitre = new QLabel(this);
    ImgTitre->setObjectName(QStringLiteral("ImgTitre"));
    // Passing the device pixel ratio lets the banner be drawn sharply on high-density screens at
    // the same logical size.
    ImgTitre->setPixmap(DrawTitleBanner(kWindowWidth, kBannerHeight, devicePixelRatioF()));
    ImgTitre->setFixedHeight(kBannerHeight);

    Bouton[0] = new QPushButton(QStringLiteral("&Transfert"), this);
    Bouton[0]->setObjectName(QStringLiteral("Bouton0"));
    Bouton[0]->setDefault(true);
    connect(Bouton[0], &QPushButton::clicked, this, &ExpedixFrm::transferClicked);

    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(Bouton[0]);

    auto* body = new QVBoxLayout;
    body->setContentsMargins(12, 10, 12, 12);
    body->setSpacing(10);
    body->addWidget(buildIdentification());
    body->addLayout(buttons);

    auto* root = new QVBoxLayout(this);
    root->setContentsMargins(0, 0, 0, 0);
    root->setSpacing(0);
    root->addWidget(ImgTitre);
    root->addLayout(body);
    // This must come last: the height is taken from the finished layout's size hint, and the width
    // stays at kWindowWidth.
    setFixedSize(kWindowWidth, sizeHint().height());
}

QGroupBox* ExpedixFrm::buildIdentification()
{
    auto* cadre = new QGroupBox(QStringLiteral("Identification du Dossier"), this);
    cadre->setObjectName(QStringLiteral("Cadre0"));

    NumCb = new QComboBox(cadre);
    NumCb->setObjectName(QStringLiteral("NumCb"));
    NumCb->addItem(QStringLiteral("P"));
    NumDossierTxt = namedEdit(QStringLiteral("NumDossierTxt"), cadre);
    // Up to eight characters may be typed, although leaving the field reduces the number to five
    // digits.
    NumDossierTxt->setMaxLength(8);
    // The field is wide enough for eight zeros in the current font, plus 16 pixels for the frame.
    NumDossierTxt->setFixedWidth(NumDossierTxt->fontMetrics().horizontalAdvance(QStringLiteral("00000000")) + 16);
    IntituleDossierTxt = namedEdit(QStringLiteral("IntituleDossierTxt"), cadre);
    TamponTxt = namedEdit(QStringLiteral("TamponTxt"), cadre);
    // All key presses and focus changes of these edits pass through eventFilter before the edit
    // sees them.
    for (QLineEdit* edit : {NumDossierTxt, IntituleDossierTxt, TamponTxt})
        edit->installEventFilter(this);

    Bouton[1] = new QPushButton(cadre);
    Bouton[1]->setObjectName(QStringLiteral("Bouton1"));
    Bouton[1]->setIcon(style()->standardIcon(QStyle::SP_DirOpenIcon));
    Bouton[1]->setToolTip(QStringLiteral("Parcourir"));
    Bouton[1]->setAccessibleName(QStringLiteral("Parcourir"));
    // The button is made square, with its side equal to the edit's preferred height, so it lines
    // up with the Tampon field.
    Bouton[1]->setFixedSize(TamponTxt->sizeHint().height(), TamponTxt->sizeHint().height());
    connect(Bouton[1], &QPushButton::clicked, this, &ExpedixFrm::BrowseTampon);

    auto* number = new QHBoxLayout;
    number->setSpacing(4);
    number->addWidget(NumCb);
    number->addWidget(NumDossierTxt);
    number->addStretch();

    auto* grid = new QGridLayout(cadre);
    grid->setHorizontalSpacing(8);
    grid->setVerticalSpacing(8);
    grid->addWidget(namedLabel(QStringLiteral("Lbl1"), QStringLiteral("N° du Dossier :"), cadre), 0, 0);
    grid->addLayout(number, 0, 1, 1, 2);
    grid->addWidget(namedLabel(QStringLiteral("Lbl2"), QStringLiteral("Intitulé du Dossier :"), cadre), 1, 0);
    grid->addWidget(IntituleDossierTxt, 1, 1, 1, 2);
    grid->addWidget(namedLabel(QStringLiteral("Lbl3"), QStringLiteral("Fichier Tampon :"), cadre), 2, 0);
    grid->addWidget(TamponTxt, 2, 1);
    grid->addWidget(Bouton[1], 2, 2);
    grid->setColumnStretch(1, 1);
    return cadre;
}

void ExpedixFrm::arrangeTabOrder()
{
    // Tab moves from the Transfert button through the number, title and Tampon fields to the
    // browse button, in that order.
    QWidget* const order[] = {Bouton[0], NumCb, NumDossierTxt, IntituleDossierTxt, TamponTxt, Bouton[1]};
    for (std::size_t i = 1; i < std::size(order); ++i)
        setTabOrder(order[i - 1], order[i]);
}

ExpedixFields ExpedixFrm::fields() const
{
    return {NumDossierTxt->text(), IntituleDossierTxt->text(), TamponTxt->text()};
}

void ExpedixFrm::LoadSettings()
{
    const ExpedixFields stored = LoadExpedixSettings(m_iniFileName);
    NumDossierTxt->setText(stored.number);
    IntituleDossierTxt->setText(stored.title);
    TamponTxt->setText(stored.tampon);
}

void ExpedixFrm::SaveSettings()
{
    SaveExpedixSettings(m_iniFileName, fields());
}

void ExpedixFrm::closeEvent(QCloseEvent* event)
{
    SaveSettings();
    QWidget::closeEvent(event);
}

// A key press is decided entirely by filterKey, where true swallows it; a focus-out applies the
// leaving rule and is still passed on to the base class.
bool ExpedixFrm::eventFilter(QObject* watched, QEvent* event)
{
    auto* edit = qobject_cast<QLineEdit*>(watched);
    if (edit && event->type() == QEvent::KeyPress)
        return filterKey(edit, *static_cast<QKeyEvent*>(event));
    if (edit && event->type() == QEvent::FocusOut)
        leaveField(edit);
    return QWidget::eventFilter(watched, event);
}

// Returns true to swallow the key. The number field drops anything other than digits and the
// blank, and the Tampon field accepts everything. In the title field, for example, 'a' inserts "A"
// and swallows the original key, a character the code page cannot hold is swallowed with nothing
// inserted, and any other key passes unchanged.
bool ExpedixFrm::filterKey(QLineEdit* edit, const QKeyEvent& event)
{
    if (!isTypedCharacter(event))
        return false;
    const QString text = event.text();
    const QChar key = text.at(0);
    if (edit == NumDossierTxt)
        return !AcceptsNumberKey(key);
    if (edit != IntituleDossierTxt)
        return false;
    const QString typed = TitleKeyText(key);
    if (typed == text)
        return false;
    if (!typed.isEmpty())
        edit->insert(typed);
    return true;
}

void ExpedixFrm::leaveField(QLineEdit* edit)
{
    const QString text = edit->text();
    // For example, " 42" in the number field becomes "00042"; the other fields lose only their
    // leading and trailing blanks.
    const QString left = edit == NumDossierTxt ? PadDossierNumber(text) : TrimBlanks(text);
    // The text is written back only when the rule has changed it.
    if (left != text)
        edit->setText(left);
}

void ExpedixFrm::refuse(const Refusal& refusal)
{
    m_prompter.inform(refusal.message, ExpedixTitle(), Prompter::Icon::Exclamation);
    // Converted to int, refusal.focus indexes this array, so its values must follow this order: 0
    // for the Transfert button, then the number, title and Tampon fields.
    QWidget* const focus[] = {Bouton[0], NumDossierTxt, IntituleDossierTxt, TamponTxt};
    focus[static_cast<int>(refusal.focus)]->setFocus();
}

void ExpedixFrm::transferClicked()
{
    // "&Transfert" pressed by its access key leaves the focus where it was: apply that
    // field's leaving rule as a click would have.
    if (auto* edit = qobject_cast<QLineEdit*>(focusWidget()))
        leaveField(edit);
    // When no refusal comes back, the window closes, and closeEvent then saves the fields.
    if (auto refusal = StartTransfer(fields(), m_programDir)) {
        refuse(*refusal);
        return;
    }
    close();
}

void ExpedixFrm::BrowseTampon()
{
    // The dialog opens on the trimmed current path. Cancelling leaves the field untouched, and
    // focus returns to Transfert in either case.
    if (auto chosen = AskTamponPath(this, TrimBlanks(TamponTxt->text())))
        SetTamponPath(*chosen);
    Bouton[0]->setFocus();
}

bool ExpedixFrm::SetTamponPath(const QString& path)
{
    // The check is made on the trimmed path using the host's separator. A refused path only
    // produces a message, and the field keeps its old text.
    const QString trimmed = TrimBlanks(path);
    if (auto refusal = CheckChosenTampon(trimmed, Separator(HostStyle()))) {
        m_prompter.inform(refusal->message, ExpedixTitle(), Prompter::Icon::Exclamation);
        return false;
    }
    TamponTxt->setText(trimmed);
    return true;
}

} // namespace sauvnet
