/*
 * Carries out face following in three parts. pictureArrived counts camera pictures down, starts at
 * most one background search and turns the stored heads into a frame corner. collect moves a
 * finished search's head into a short history. pause, stopByUser and restart clear that history
 * and the countdown, and levelling reads the same history for the roll.
 */
#include "camera/face_follow.h"

#include "framing/head_levelling.h"

#include <algorithm>
#include <cstdlib>
#include <vector>

FaceFollow::FaceFollow(Find find) : find_(std::move(find)) {}

FaceFollow::~FaceFollow()
{
    // A search under way ends on its own; it holds nothing of this object.
    if (search_)
        search_->drop();
}

std::optional<QPoint> FaceFollow::pictureArrived(const QImage& picture, PreviewSize preview, QSize frame,
                                                 QPoint current)
{
    if (stopped_)
        return std::nullopt;
    // Taking a finished result first frees search_, so a new search can start on this same
    // picture.
    collect();
    // The countdown is 0 after a pause, so the first picture starts a search at once. After that
    // it is reset to 6 and reaches 0 on the sixth picture that follows. While a search still runs,
    // the counter rests at 0 and the first picture after the search ends starts the next one.
    if (picturesToSearch_ > 0)
        --picturesToSearch_;
    if (!search_ && picturesToSearch_ == 0 && !picture.isNull()) {
        // The job captures copies of find_ and the picture, never this object.
        search_ = WorkAhead<FaceResult>::start([find = find_, picture] { return find(picture); });
        // Kept with each head found, so that the head can later be scaled from this picture's
        // size.
        searchedSize_ = picture.size();
        picturesToSearch_ = kPicturesPerFaceSearch;
    }
    if (heads_.empty())
        return std::nullopt;

    // Each head is placed for the frame and preview of now: a frame resized
    // since it was found still gets the right place.
    std::vector<int> xs;
    std::vector<int> ys;
    for (const SeenHead& seen : heads_) {
        if (const auto at = PreviewFrameOnHead(seen.head, seen.picture, preview, frame.width(), frame.height())) {
            xs.push_back(at->x());
            ys.push_back(at->y());
        }
    }
    if (xs.empty())
        return std::nullopt;
    // For an even count this takes the upper middle: {10, 20, 30, 40} gives 30. nth_element
    // reorders only the local vector.
    const auto median = [](std::vector<int>& v) {
        std::nth_element(v.begin(), v.begin() + v.size() / 2, v.end());
        return v[v.size() / 2];
    };
    const QPoint target(median(xs), median(ys));
    // With current (101, 50), a target of (103, 50) is within the band of 2 and is not followed,
    // while (104, 50) is.
    if (std::abs(target.x() - current.x()) <= kFollowDeadBand && std::abs(target.y() - current.y()) <= kFollowDeadBand)
        return std::nullopt;
    return target;
}

std::optional<PhotoTurn> FaceFollow::levelling(PreviewSize preview) const
{
    std::vector<double> rolls;
    std::vector<double> xs;
    std::vector<double> ys;
    for (const SeenHead& seen : heads_) {
        if (seen.picture.isEmpty())
            continue;
        rolls.push_back(seen.head.rollDegrees);
        // Scales the face centre to the preview. For example, x 320 in a 640-wide picture shown
        // 480 wide gives 240.
        xs.push_back(seen.head.face.center().x() * preview.width / seen.picture.width());
        ys.push_back(seen.head.face.center().y() * preview.height / seen.picture.height());
    }
    if (rolls.empty())
        return std::nullopt;
    const auto median = [](std::vector<double>& v) {
        std::nth_element(v.begin(), v.begin() + v.size() / 2, v.end());
        return v[v.size() / 2];
    };
    HeadMeasure head;
    head.rollDegrees = median(rolls);
    const std::optional<double> turn = LevellingTurn(head);
    if (!turn)
        return std::nullopt;
    return PhotoTurn{*turn, QPointF(median(xs), median(ys))};
}

void FaceFollow::collect()
{
    if (!search_ || !search_->ready())
        return;
    const FaceResult found = search_->take();
    search_.reset();
    // This is the result of a search that pause could not drop. It is thrown away and not counted
    // in searchesTaken_.
    if (searchUnheeded_) {
        searchUnheeded_ = false;
        return;
    }
    ++searchesTaken_;
    // No face (the sitter stepped away) leaves the frame where it is.
    if (found.finding != FaceFinding::Found)
        return;
    heads_.push_back({found.head, searchedSize_});
    // Only the newest kFollowedHeads heads feed the median.
    while (int(heads_.size()) > kFollowedHeads)
        heads_.pop_front();
}

void FaceFollow::pause()
{
    collect();
    // A search that drop() could stop is forgotten. One already running is left to end and is
    // ignored by collect.
    if (search_ && search_->drop())
        search_.reset();
    else if (search_)
        searchUnheeded_ = true;
    heads_.clear();
    picturesToSearch_ = 0;
}

void FaceFollow::stopByUser()
{
    // Set before pause, so every later picture returns nothing until restart.
    stopped_ = true;
    pause();
}

void FaceFollow::restart()
{
    stopped_ = false;
    pause();
}
