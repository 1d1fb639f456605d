#include "TextFit.h"

#include <QFontMetricsF>
#include <cmath>
#include <vector>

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
    // Word ends, shortest beginning first. A longer beginning is never
    // narrower, so the longest one that fits is found by halving instead of
    // measuring every beginning from the longest down (each measurement
    // shapes the whole beginning again).
    std::vector<int> fins;
    for (int fim = 1; fim < text.size(); ++fim)
        if (text.at(fim - 1) != QLatin1Char(' ') && text.at(fim) == QLatin1Char(' '))
            fins.push_back(fim);
    int cabe = -1; // index in fins of the longest beginning known to fit
    for (int de = 0, ate = int(fins.size()) - 1; de <= ate;) {
        const int meio = (de + ate) / 2;
        if (fm.horizontalAdvance(text.left(fins[size_t(meio)])) <= limite) {
            cabe = meio;
            de = meio + 1;
        } else {
            ate = meio - 1;
        }
    }
    if (cabe >= 0)
        return text.left(fins[size_t(cabe)]);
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
