#include "tools/ImportCommand.h"

#include "draws/DrawFileReader.h"
#include "tools/ArchiveMerge.h"
#include "tools/CommandLine.h"

namespace quintavio {

namespace {

// The options of `import`, each declared once: the declaration lists them, run() reads them.
namespace option {
const Command::Option preferFile{.name = QStringLiteral("prefer-file"),
                                 .description = QStringLiteral("On a conflict, the file's draws replace the archive's."),
                                 .group = QStringLiteral("policy")};
const Command::Option preferArchive{.name = QStringLiteral("prefer-archive"),
                                    .description = QStringLiteral("On a conflict, the archive's draws stay; the rest is "
                                                                  "added."),
                                    .group = QStringLiteral("policy")};
} // namespace option

} // namespace

ImportCommand::ImportCommand()
    : Command({.name = QStringLiteral("import"),
               .aliases = {QStringLiteral("importa")},
               .summary = QStringLiteral("Merge the draws of FILE (the official history text, the comma-separated "
                                         "export or an SQLite draw database) into the archive, creating it when there "
                                         "is none. Conflicts refuse the import unless --prefer-file or "
                                         "--prefer-archive."),
               .description = QStringLiteral(
                   "Merges the draws of FILE into the archive, creating the tables (and ~/zentovar/zentovar.db when "
                   "there is no archive yet). FILE is recognised by its content:\n"
                   "  - the official history text, one line per wheel and draw: YYYY/MM/DD CODE n1 n2 n3 n4 n5 (tabs "
                   "or blanks; codes BA CA FI GE MI NA PA RM/RO TO VE, RN/NZ for the national wheel);\n"
                   "  - the comma-separated export with the header \"Data estrazione,N. estr.,Ruota,1,2,3,4,5\", "
                   "newest first;\n"
                   "  - an SQLite database with the tables draws, wheels, draw_numbers.\n"
                   "\n"
                   "Draws are matched by date: every draw the archive lacks is added where its date puts it; every "
                   "table stays in date order with a DATA column; the national wheel goes to the table nazionale; "
                   "CONCORSO is the rank of the draw within its year, plus the numbers the official numbering skipped "
                   "(2020: 36 to 53). A draw held with other numbers is a conflict: the import is refused and lists "
                   "them, unless --prefer-file or --prefer-archive. Bad input (also a file cut off mid-draw, over 64 "
                   "MiB, or with a line over 1000 characters) stops the import with the file, line and reason, and "
                   "leaves the archive as it was."),
               .options = {option::preferFile, option::preferArchive},
               .arguments = {{.name = QStringLiteral("FILE"), .description = QStringLiteral("The file of draws.")}}})
{
}

int ImportCommand::run(const CommandLine &line) const
{
    const QString path = line.arguments().constFirst();
    const ConflictPolicy policy = line.isSet(option::preferFile)      ? ConflictPolicy::PreferFile
                                  : line.isSet(option::preferArchive) ? ConflictPolicy::PreferArchive
                                                                      : ConflictPolicy::Refuse;
    mergeIntoArchive(DrawFileReader::read(path), path, policy);
    return 0;
}

} // namespace quintavio
