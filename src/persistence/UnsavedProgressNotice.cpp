/*
 * Polls the commit state once a frame and drives the unsaved-progress banner from it. Update opens
 * the banner for a new run of failures or as a reminder, and hides it once commits stop failing.
 * Close records the time and the failure count that the reminder is later measured against.
 */
#include "persistence/UnsavedProgressNotice.h"

#include <cerrno>
#include <cstring>

#include "platform/FileCommit.h"
#include "platform/Label.h"
#include "platform/Node.h"
#include "platform/Platform.h"

namespace cauldron {

std::string UnsavedProgressNotice::Text(int errorCode) {
    std::string why;
    switch (errorCode) {
        case ENOSPC:
        case EDQUOT:
            why = "the disk is full";
            break;
        case EROFS:
        case EACCES:
        case EPERM:
            why = "the save folder cannot be written to";
            break;
        case EIO:
            why = "the disk reported an error";
            break;
        case EFBIG:
            why =
                "your workshop holds more than a save file can keep; selling potions makes "
                "room";
            break;
        default:
            // Code 0 carries no system error, so it gets a general phrase instead of strerror's
            // text.
            why = errorCode != 0 ? std::strerror(errorCode) : "the files could not be written";
            break;
    }
    return "Your progress is not being saved: " + why +
           ".\nThe game tries again with your next move and when you quit.";
}

void UnsavedProgressNotice::Update() {
    const FileCommit* commit = GetPlatform().commit;
    if (commit == nullptr)
        return;
    if (commit->Failing()) {
        // Open is preceded by storing this run's number, so a banner the player closes does not
        // reopen on the next frame.
        const bool newRun = shownFor_ != commit->FailureRuns();
        // Both conditions must hold: closed at 3 failed commits, it needs a fourth and 60 seconds.
        const bool remind = !IsShown() && commit->FailedCommits() > failedAtClose_ &&
                            GetPlatform().clock.RealTime() - closedAt_ >= kRemindAfter;
        if (newRun || remind) {
            shownFor_ = commit->FailureRuns();
            Open(commit->LastError().code);
        }
    } else if (IsShown()) {
        // Hidden directly, since Close would record a dismissal the player never made.
        if (window != nullptr)
            window->SetActive(false);
    }
}

void UnsavedProgressNotice::Open(int errorCode) {
    if (message != nullptr)
        message->text = Text(errorCode);
    if (window != nullptr)
        window->SetActive(true);
}

void UnsavedProgressNotice::Close() {
    if (window != nullptr)
        window->SetActive(false);
    closedAt_ = GetPlatform().clock.RealTime();
    if (const FileCommit* commit = GetPlatform().commit)
        failedAtClose_ = commit->FailedCommits();
}

bool UnsavedProgressNotice::IsShown() const {
    return window != nullptr && window->ActiveInHierarchy();
}

}  // namespace cauldron
