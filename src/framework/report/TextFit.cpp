#include "TextFit.h"

#include <QFontMetricsF>
#include <cmath>

namespace fw {

QFont TextFit::font(const QString& family, double pointSize, bool bold) {
    QFont f(family);
    f.setPixelSize(int(std::lround(pointSize * 25.4 / 72.0 * kUnitsPerMm)));
    f.setBold(bold);
    // Positions are millimetres on paper: no hinting towards screen pixels.
    f.setHintingPreference(QFont::PreferNoHinting);
    f.setStyleStrategy(QFont::ForceOutline);
    return f;
}

double TextFit::widthMm(const QFont& font, const QString& text) {
    return QFontMetricsF(font).horizontalAdvance(text) / kUnitsPerMm;
}

double TextFit::lineHeightMm(const QFont& font) {
    return QFontMetricsF(font).height() / kUnitsPerMm;
}

QString TextFit::fitLine(const QFont& font, const QString& line, double widthMm) {
    const QString text = line.trimmed().isEmpty() ? QString() : line;
    if (text.isEmpty() || TextFit::widthMm(font, text) <= widthMm)
        return text;
    const QFontMetricsF fm(font);
    const double limite = widthMm * kUnitsPerMm;
    // Word ends, from the longest beginning to the shortest.
    for (int fim = text.size(); fim > 0; --fim) {
        const bool fimDePalavra = text.at(fim - 1) != QLatin1Char(' ') &&
                                  (fim == text.size() || text.at(fim) == QLatin1Char(' '));
        if (!fimDePalavra)
            continue;
        const QString parte = text.left(fim);
        if (parte.trimmed().isEmpty())
            break;
        if (fm.horizontalAdvance(parte) <= limite)
            return parte;
    }
    // Not even the first word fits: as many of its characters as do.
    int inicio = 0;
    while (inicio < text.size() && text.at(inicio) == QLatin1Char(' '))
        ++inicio;
    QString cortado = text.left(inicio);
    for (int i = inicio; i < text.size() && text.at(i) != QLatin1Char(' '); ++i) {
        if (fm.horizontalAdvance(cortado + text.at(i)) > limite)
            break;
        cortado += text.at(i);
    }
    return cortado;
}

} // namespace fw
