#pragma once

#include "common/Error.h"

namespace quintavio {

// Why an update failed, as its exit status: scripts and the systemd service can tell a
// passing network fault from a file that will never import.
enum class UpdateStatus : int {
    Failed = 1,          // the archive could not be opened or written, and the like
    Unreachable = 3,     // no network, no such host, refused, or no answer in time
    HttpError = 4,       // an error status, or a redirection that may not be followed
    TlsRefused = 5,      // the certificate does not verify, or the server speaks no TLS
    CutOff = 6,          // the download broke off or stalled before its end
    NotHistoryZip = 7,   // not a zip, a damaged zip, or no history text inside
    TooLarge = 8,        // the download or its unpacked text exceeds the bound (zip bomb)
    MalformedHistory = 9 // the history text inside does not read as a draw history
};

// An update that failed: the message for the user and the exit status.
class UpdateFailure : public Error
{
public:
    UpdateFailure(UpdateStatus status, const QString &message)
        : Error(message)
        , m_status(status)
    {
    }
    UpdateStatus status() const { return m_status; }
    int exitStatus() const { return static_cast<int>(m_status); }

private:
    UpdateStatus m_status;
};

} // namespace quintavio
