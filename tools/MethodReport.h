#pragma once

#include "stats/MethodCheck.h"
#include "stats/MethodVariation.h"

#include <QByteArray>
#include <QString>

namespace quintavio {

// What "quintavio-archive method" prints of a method checked: the summary, the colpo and
// decade tables and the cases for people, the cases or the ranked values as CSV.
class MethodReport
{
public:
    // The period shown: the first and last draw of the cases' range in the archive.
    struct Heading
    {
        QString fileName;
        QDate from;
        QDate until;
    };

    // date,numbers,status,colpo,hit_date,wheels: one line per case in date order.
    static QByteArray casesCsv(const stats::MethodCheck &check);
    static QString text(const stats::Method &method, const Heading &heading, const stats::MethodCheck &check,
                        bool listCases);

    // value,cases,wins,rate,chance_rate,expected,z,p,p_sidak: the values ranked by z.
    static QByteArray variationCsv(const stats::MethodVariation &variation);
    static QString variationText(const stats::Method &method, const Heading &heading,
                                 const stats::MethodVariation &variation);
};

} // namespace quintavio
