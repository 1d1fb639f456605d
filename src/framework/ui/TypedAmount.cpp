/*
 * Reads a typed amount in steps. It strips one leading sign and the group separators so it can
 * count the digits before and after the locale's point, and lets Decimal::parse read the whole
 * original text. It then keeps the first refusal that applies, or else stores the value at the
 * column's scale.
 */
#include "TypedAmount.h"

#include <algorithm>

namespace fw {

namespace {

bool isAsciiDigit(QChar c) {
    return c >= QLatin1Char('0') && c <= QLatin1Char('9');
}

// quantity(1, "dígito", "dígitos") gives "1 dígito"; quantity(3, ...) gives "3 dígitos".
QString quantity(int n, const char* one, const char* many) {
    return QStringLiteral("%1 %2").arg(n).arg(QString::fromUtf8(n == 1 ? one : many));
}

QString room(int n) {
    if (n == 0)
        return QStringLiteral("não cabe nenhum");
    return n == 1 ? QStringLiteral("cabe só 1") : QStringLiteral("cabem até %1").arg(n);
}

} // namespace

TypedAmount::TypedAmount(const QString& text, int integerDigits, int decimals, const QLocale& locale) {
    const QString typed = text.trimmed();
    if (typed.isEmpty()) {
        empty_ = true;
        return;
    }
    const QString point = locale.decimalPoint();
    const QString group = locale.groupSeparator();
    QString body = typed;
    // Only the first matching sign is stripped, trying the locale's sign, then ASCII minus, then
    // plus; an empty locale sign is skipped.
    for (const QString& sign : {locale.negativeSign(), QStringLiteral("-"), QStringLiteral("+")}) {
        if (!sign.isEmpty() && body.startsWith(sign)) {
            body.remove(0, sign.size());
            break;
        }
    }
    const qsizetype pointAt = body.indexOf(point);
    QString whole = pointAt < 0 ? body : body.left(pointAt);
    const QString fraction = pointAt < 0 ? QString() : body.mid(pointAt + point.size());
    // Group separators are removed from the whole part only, so one in the fraction is a non-digit
    // and fails digitsOnly.
    whole.remove(group);
    // The digits are counted in the text, so that an amount beyond what
    // the number type holds is still told as too many digits.
    const bool digitsOnly = std::all_of(whole.begin(), whole.end(), isAsciiDigit) &&
                            std::all_of(fraction.begin(), fraction.end(), isAsciiDigit) &&
                            !(whole.isEmpty() && fraction.isEmpty());
    const std::optional<Decimal> amount = digitsOnly ? Decimal::parse(typed, locale) : std::nullopt;
    // Leading zeros are not counted: "0012,5" has 2 whole digits.
    qsizetype firstSignificant = 0;
    while (firstSignificant < whole.size() && whole[firstSignificant] == QLatin1Char('0'))
        ++firstSignificant;
    const int wholeDigits = int(whole.size() - firstSignificant);
    const int fractionDigits = int(fraction.size());
    const QString quoted = QStringLiteral("Valor inválido: \"%1\"").arg(typed);
    // With 5 integer digits, "123456,78" is refused as having "6 dígitos antes da vírgula; cabem
    // até 5".
    if (digitsOnly && wholeDigits > integerDigits)
        refusal_ = QStringLiteral("%1 tem %2 antes da vírgula; %3.")
                       .arg(quoted, quantity(wholeDigits, "dígito", "dígitos"), room(integerDigits));
    else if (digitsOnly && fractionDigits > decimals && decimals == 0)
        refusal_ = QStringLiteral("%1 tem casas decimais; informe um valor inteiro, como %2.")
                       .arg(quoted, example(integerDigits, decimals, locale));
    else if (digitsOnly && fractionDigits > decimals)
        refusal_ = QStringLiteral("%1 tem %2; %3.")
                       .arg(quoted, quantity(fractionDigits, "casa decimal", "casas decimais"),
                            decimals == 1 ? QStringLiteral("cabe só 1") : QStringLiteral("cabem até %1").arg(decimals));
    else if (!amount)
        refusal_ = QStringLiteral("%1. Use algarismos, %2como %3.")
                       .arg(quoted,
                            decimals > 0 ? QStringLiteral("com a vírgula antes das casas decimais e, se quiser, pontos "
                                                          "entre os milhares, ")
                                         : QStringLiteral("com pontos entre os milhares, se quiser, "),
                            example(integerDigits, decimals, locale));
    else
        value_ = amount->rescaled(decimals);
}

QString TypedAmount::example(int integerDigits, int decimals, const QLocale& locale) {
    // Four or more integer digits give the 1500.25 shape, one to three give 1.25, and none give
    // 0.25; at most 2 decimals are shown, so pt_BR shows "1.500,25".
    const Decimal shape = integerDigits >= 4 ? Decimal(150025, 2) : integerDigits >= 1 ? Decimal(125, 2) : Decimal(25, 2);
    return shape.toString(locale, std::min(decimals, 2));
}

} // namespace fw
