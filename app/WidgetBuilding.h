#pragma once

// Helpers the window's builders share: the stand-in fonts, placing a named control, and
// its colours and hint.

#include "app/WidgetColours.h"

#include <QFile>
#include <QFont>
#include <QFontDatabase>
#include <QHash>
#include <QIcon>
#include <QString>
#include <QToolButton>
#include <QWidget>

namespace quintavio::build {

inline const QString kMsSansSerif = QStringLiteral("MS Sans Serif");

// The free fonts that stand in for the faces the window was drawn with.
// The face a font of the window's description is drawn with: the face itself where it
// is installed, otherwise the first installed free face that stands in for it. Naming
// the stand-in directly spares the font machinery a fallback search for every font.
inline QString fontFace(const QString &wanted)
{
    static QHash<QString, QString> faces;
    const auto known = faces.constFind(wanted);
    if (known != faces.constEnd())
        return *known;
    const QStringList sans{QStringLiteral("Liberation Sans"), QStringLiteral("Arimo"), QStringLiteral("DejaVu Sans")};
    QStringList candidates{wanted};
    candidates << (wanted == QLatin1String("Comic Sans MS") ? QStringList{QStringLiteral("Comic Neue")} + sans : sans);
    // The installed families, listed once: asking for one family at a time runs the
    // whole of fontconfig's substitution rules every time.
    static const QStringList installed = QFontDatabase::families();
    QString face = wanted;
    for (const QString &candidate : candidates) {
        if (installed.contains(candidate, Qt::CaseInsensitive)) {
            face = candidate;
            break;
        }
    }
    faces.insert(wanted, face);
    return face;
}

inline QFont pixelFont(int pixels, bool bold = false, const QString &family = kMsSansSerif)
{
    QFont font(fontFace(family));
    font.setPixelSize(pixels);
    font.setBold(bold);
    return font;
}

template<class W>
W *place(QWidget *parent, const QString &name, int left, int top, int width, int height)
{
    auto *w = new W(parent);
    w->setObjectName(name);
    w->setGeometry(left, top, width, height);
    return w;
}

// Shows the direct children of `parent` made after it was shown, which Qt leaves hidden;
// those hidden on purpose stay hidden. Nothing to do while `parent` is not on view.
inline void showChildrenMadeLate(QWidget *parent)
{
    if (!parent->isVisible())
        return;
    for (QWidget *child : parent->findChildren<QWidget *>(Qt::FindDirectChildrenOnly)) {
        if (!child->testAttribute(Qt::WA_WState_ExplicitShowHide))
            child->show();
    }
}

inline void paintBackground(QWidget *w, ColorWord word)
{
    w->setAutoFillBackground(true);
    setBackground(w, word);
}

inline void setTextColor(QWidget *w, ColorWord word)
{
    QPalette palette = w->palette();
    palette.setColor(w->foregroundRole(), fromColorWord(word));
    palette.setColor(QPalette::Text, fromColorWord(word));
    w->setPalette(palette);
}

inline void setHint(QWidget *w, const QString &hint)
{
    w->setToolTip(hint);
}

// A button picture: the 16 x 16 glyph ":/icons/NAME.png", and NAME-disabled.png greyed.
inline QIcon glyph(const QString &name)
{
    QIcon icon;
    const QString normal = QStringLiteral(":/icons/%1.png").arg(name);
    const QString greyed = QStringLiteral(":/icons/%1-disabled.png").arg(name);
    if (QFile::exists(normal))
        icon.addFile(normal, QSize(16, 16), QIcon::Normal);
    if (QFile::exists(greyed))
        icon.addFile(greyed, QSize(16, 16), QIcon::Disabled);
    return icon;
}

// A button with a picture: a 16 x 16 glyph beside or above the caption, a hand cursor
// and its hint.
enum class GlyphAt { Left, Right, Above };
struct GlyphButtonRow
{
    const char *name;
    int left, top, width, height;
    const char *caption;
    const char *glyph;
    GlyphAt at;
    const char *hint;
    int fontPixels;
    bool bold;
};

inline QToolButton *glyphButton(QWidget *parent, const GlyphButtonRow &row)
{
    auto *button = place<QToolButton>(parent, QLatin1String(row.name), row.left, row.top, row.width, row.height);
    button->setText(QString::fromUtf8(row.caption));
    button->setIcon(glyph(QLatin1String(row.glyph)));
    button->setIconSize(QSize(16, 16));
    button->setToolButtonStyle(row.at == GlyphAt::Above ? Qt::ToolButtonTextUnderIcon : Qt::ToolButtonTextBesideIcon);
    if (row.at == GlyphAt::Right)
        button->setLayoutDirection(Qt::RightToLeft);
    button->setCursor(Qt::PointingHandCursor);
    button->setFont(pixelFont(row.fontPixels, row.bold));
    setHint(button, QString::fromUtf8(row.hint));
    return button;
}

} // namespace quintavio::build
