// The chart history's buckets, the chart's samples and readout, and what RecordMotorChart
// puts into a document.
#include "motor/view/MotorChart.h"

#include "display/document/CDisplayDoc.h"
#include "tests/motor/MotorTestHelpers.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

namespace {

// Feeds made-up samples into the chart's tick history and checks what comes out at each later
// stage: the buckets, the sample of a real tick, the German readout text and the items recorded
// into a display document. The history tests compare buckets with hand-worked figures or with
// buckets folded another way. The drawing tests share one fixture, which fills a history, sets the
// view and device rectangle, and then records; helpers walk the document's groups, segments and
// items to read the result back. The last test runs a long-lived recorder through a chain of
// changes and compares its document, written out as text, with a fresh recording after each one.
const double kTurn = 2 * std::acos(-1.0);

// Gives every series the same value. When that value is the tick number, a bucket's first and low
// must equal its first tick, and its high and last must equal its last tick.
ChartSample Sample(double value) {
    ChartSample s;
    std::fill(std::begin(s.values), std::end(s.values), value);
    return s;
}

TEST(MotorHistory, KeepsTheNewestBucketsAndFoldsTicksIntoThem) {
    struct Case {
        int capacity;
        int perBucket;
        int ticks;           // ticks 1..ticks, each with the value of its tick
        int size;            // buckets afterwards
        std::int64_t oldest; // first tick of the oldest bucket
        double oldestHigh;   // its highest value
        std::int64_t newest; // last tick of the newest bucket
    };
    // In the last row both arguments count as 1, so of ticks 1, 2 and 3 only tick 3 is left: one
    // bucket that is oldest and newest at once, with 3 in every column after the size.
    const Case cases[] = {
        {3, 1, 2, 2, 1, 1, 2},   // not full
        {3, 1, 5, 3, 3, 3, 5},   // the oldest two dropped
        {3, 4, 10, 3, 1, 4, 10}, // 1-4, 5-8, 9-10
        {2, 4, 10, 2, 5, 8, 10}, // 1-4 dropped
        {0, 0, 3, 1, 3, 3, 3},   // capacity and bucket width taken as 1
    };
    for (const Case& c : cases) {
        MotorHistory history(c.capacity, c.perBucket);
        for (int t = 1; t <= c.ticks; ++t) {
            history.Add(t, Sample(t));
        }
        SCOPED_TRACE(testing::Message() << c.capacity << " x " << c.perBucket << ", " << c.ticks);
        // Fatal on a mismatch, because the lines below index the first and the last bucket and
        // need both to exist.
        ASSERT_EQ(history.Size(), c.size);
        EXPECT_EQ(history.At(0).firstTick, c.oldest);
        // The four checks each read a different series, so a mix-up of low, first, high and last
        // shows in more than one place of the bucket.
        EXPECT_EQ(history.At(0).low[ChartRotor], static_cast<double>(c.oldest));
        EXPECT_EQ(history.At(0).first[ChartTorque], static_cast<double>(c.oldest));
        EXPECT_EQ(history.At(0).high[ChartSpeed], c.oldestHigh);
        EXPECT_EQ(history.LastTick(), c.newest);
        EXPECT_EQ(history.At(c.size - 1).last[ChartField], static_cast<double>(c.newest));
    }
}

// A tick's sample whose series all differ and move, over pattern steps of 1 to 7 ticks, so
// that the speed and torque extremes of a step differ from the tick's own values.
ChartSample MovingSample(int tick) {
    ChartSample s;
    for (int k = 0; k < ChartSeriesCount; ++k) {
        // Series k swings between -(k + 1) and k + 1 at its own rate, so swapped series or a low
        // taken for a high cannot go unnoticed.
        s.values[k] = std::sin(0.37 * tick * (k + 1)) * (k + 1);
    }
    // Runs through 1 to 7 and starts again: tick 1 gives 2, tick 6 gives 7, tick 7 gives 1.
    s.stepTicks = 1 + tick % 7;
    return s;
}

// The buckets as ForEach's visitor reads them, through the questions either form answers.
std::vector<MotorHistory::Bucket> Visited(const MotorHistory& history) {
    std::vector<MotorHistory::Bucket> buckets;
    // The visitor is generic because ForEach may hand it either of two bucket types. Reading both
    // through the same calls into a plain Bucket lets one comparison serve for both.
    history.ForEach([&](const auto& b) {
        MotorHistory::Bucket read;
        read.firstTick = b.FirstTick();
        read.lastTick = b.LastTick();
        read.ticks = b.Ticks();
        for (int s = 0; s < ChartSeriesCount; ++s) {
            read.first[s] = b.First(s);
            read.low[s] = b.Low(s);
            read.high[s] = b.High(s);
            read.last[s] = b.LastValues()[s];
            read.sum[s] = b.Sum(s);
            // Last(s) and LastValues()[s] are two ways to the same number and have to agree.
            EXPECT_EQ(b.Last(s), read.last[s]);
        }
        buckets.push_back(read);
    });
    return buckets;
}

// The buckets of one tick (kept apart, in a smaller form) hold what wider buckets fold from
// them: two of them make the bucket of two ticks, field for field.
TEST(MotorHistory, OneTickBucketsFoldIntoTheBucketsOfTwoTicks) {
    // Even, so that every pair is complete: pair 0 holds ticks 1 and 2, pair 199 holds ticks 399
    // and 400.
    const int n = 400;
    MotorHistory single(n, 1);
    MotorHistory pairs(n / 2, 2);
    for (int t = 1; t <= n; ++t) {
        single.Add(t, MovingSample(t));
        pairs.Add(t, MovingSample(t));
    }
    ASSERT_EQ(single.Size(), n);
    ASSERT_EQ(pairs.Size(), n / 2);
    for (int j = 0; j < n / 2; ++j) {
        SCOPED_TRACE(testing::Message() << "pair " << j);
        const MotorHistory::Bucket a = single.At(2 * j);
        const MotorHistory::Bucket b = single.At(2 * j + 1);
        // Starting from a copy of the earlier bucket carries over firstTick and the first values;
        // everything else that the second tick can change is set below.
        MotorHistory::Bucket folded = a;
        folded.lastTick = b.lastTick;
        folded.ticks = 2;
        for (int s = 0; s < ChartSeriesCount; ++s) {
            folded.low[s] = std::min(a.low[s], b.low[s]);
            folded.high[s] = std::max(a.high[s], b.high[s]);
            folded.last[s] = b.last[s];
            // The comparison is to the bit, which works for a sum of two values since their order
            // does not matter. With three or more, the rounding would depend on the order of the
            // additions.
            folded.sum[s] = a.sum[s] + b.sum[s];
        }
        ExpectSameBucket(pairs.At(j), folded);
    }
}

// ForEach gives the buckets At gives, oldest first, before and after the ring wraps, in either
// form of bucket: what its visitor reads of a tick is the whole bucket of that tick.
TEST(MotorHistory, ForEachVisitsWhatAtGivesInOrder) {
    for (const int perBucket : {1, 3}) {
        // With one tick a bucket, the ring of five is not yet full after 4 ticks, just full after
        // 5 and wrapped after 23. With three a bucket, 4 and 5 ticks end in a half-filled second
        // bucket, and 23 ticks make eight buckets, of which the last five stay: ticks 10-12 up to
        // 22-23.
        for (const int ticks : {4, 5, 23}) {
            SCOPED_TRACE(testing::Message() << perBucket << " a bucket, " << ticks << " ticks");
            MotorHistory history(5, perBucket);
            for (int t = 1; t <= ticks; ++t) {
                history.Add(t, MovingSample(t));
            }
            const std::vector<MotorHistory::Bucket> visited = Visited(history);
            ASSERT_EQ(static_cast<int>(visited.size()), history.Size());
            for (int i = 0; i < history.Size(); ++i) {
                ExpectSameBucket(visited[static_cast<std::size_t>(i)], history.At(i));
            }
            EXPECT_EQ(visited.back().lastTick, ticks);
        }
    }
}

TEST(MotorHistory, IgnoresTicksThatDoNotMoveOnAndStartsAfreshWhenCleared) {
    MotorHistory history(4, 1);
    history.Add(5, Sample(1));
    // Neither a repeated tick nor an earlier one may touch the bucket. Had either been folded in,
    // the high value checked below would be 9 instead of 1.
    history.Add(5, Sample(9));
    history.Add(3, Sample(9));
    ASSERT_EQ(history.Size(), 1);
    EXPECT_EQ(history.At(0).high[ChartRotor], 1.0);
    // Clearing also sets the last tick back to 0. Otherwise the tick 1 added below would count as
    // older than tick 5 and be ignored.
    history.Clear();
    EXPECT_EQ(history.Size(), 0);
    EXPECT_EQ(history.LastTick(), 0);
    history.Add(1, Sample(2));
    EXPECT_EQ(history.At(0).firstTick, 1);
}

TEST(MotorHistory, AWholeRunFitsWithoutDroppingItsStart) {
    for (std::int64_t ticks : {1LL, 4096LL, 4097LL, 100000LL, 100000000LL}) {
        // The two checks hold the bucket width from both sides: wide enough for the whole run, but
        // no coarser than needed. For 4097 ticks the integer division gives 1, so a bucket may
        // take at most 2 ticks; for a single tick it gives 0, so at most 1.
        const MotorHistory history = MotorHistory::ForRun(ticks, 4096);
        EXPECT_GE(static_cast<std::int64_t>(history.Capacity()) * history.TicksPerBucket(), ticks)
            << ticks;
        EXPECT_LE(history.TicksPerBucket(), ticks / 4096 + 1) << ticks;
    }
}

TEST(MotorChartSample, CarriesTheTicksOwnFigures) {
    // The phase index lives outside MotorState, so it is set here to keep an earlier test from
    // changing the first tick.
    phaseIndex = 0;
    MotorState state;
    InitMotorState(state);
    MotorWatch watch;
    StartMotorWatch(watch, state);
    // Taken before SimulateTick, which overwrites the momentum. The watch is started before the
    // tick and updated after it, so that the sample sees the field angle belonging to this tick.
    const double momentumBefore = state.momentum;
    const TickResult result = SimulateTick(state);
    WatchMotorTick(watch, state);
    const ChartSample sample = MakeChartSample(state, result, watch);
    // The torque is what the tick added to the momentum before damping (which the model
    // rounds to single precision).
    EXPECT_NEAR(sample.values[ChartTorque], state.momentum / 0.95 - momentumBefore, 1e-5);
    // The check above only ties the torque to the momentum; this one pins the figure itself, so
    // that a change in the model that shifts both together still shows.
    EXPECT_NEAR(sample.values[ChartTorque], 11.4316, 1e-4);
    EXPECT_DOUBLE_EQ(sample.values[ChartRotor], state.rotorAngle / kTurn);
    EXPECT_DOUBLE_EQ(sample.values[ChartField], watch.fieldAngle / kTurn);
    EXPECT_DOUBLE_EQ(sample.values[ChartSpeed], RevolutionsPerMinute(result.angleStep));
}

TEST(MotorChartReadout, ReadsInGerman) {
    struct Case {
        ChartReadout readout;
        std::string text;
    };
    // At 500 ticks a second, a period of 3 gives 500 / 3 = 166,7 steps a second. Numbers take a
    // decimal comma, -0.04 has to come out as 0,0 without a minus sign, and the load (Last) is
    // appended only in the row that passes 2.456.
    const Case cases[] = {
        {{10, 2, false, 74.84, 500, 2, false},
         "Periode 10 Takte (50,0 Schritte/s)   Stärke 2   Vollschritte   74,8 U/min   "
         "Schritte 500, verloren 2"},
        {{3, 1, true, -0.04, 1666, 207, true},
         "Periode 3 Takte (166,7 Schritte/s)   Stärke 1   Mikroschritte   0,0 U/min   "
         "Schritte 1666, verloren 207"},
        {{50, 5, false, -12.26, 0, 0, false},
         "Periode 50 Takte (10,0 Schritte/s)   Stärke 5   Vollschritte   -12,3 U/min   "
         "Schritte 0, verloren 0"},
        {{20, 3, false, 70.0, 9, 0, false, false, 2.456},
         "Periode 20 Takte (25,0 Schritte/s)   Stärke 3   Vollschritte   70,0 U/min   "
         "Schritte 9, verloren 0   Last 2,46"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(ChartReadoutText(c.readout), c.text);
    }
}

TEST(MotorChartReadout, MeanSpeedOverTheLastTicks) {
    // One turn every 1000 ticks is 30 per minute, whatever each tick's own speed says.
    for (int perBucket : {1, 7}) {
        // With 7 ticks a bucket, neither the 500 ticks asked for nor the 3000 recorded are a whole
        // number of buckets (71 * 7 = 497, 428 * 7 = 2996), so the mean must hold when the span
        // and the newest bucket do not fit evenly.
        MotorHistory history(5000, perBucket);
        for (int t = 1; t <= 3000; ++t) {
            ChartSample s;
            s.values[ChartRotor] = t / 1000.0;
            // The speeds contradict the rotor's position on purpose: they average to about 0,
            // while the rotor covers half a turn in 500 ticks, one second, which is 30 per minute.
            // Only a mean taken from the positions passes.
            s.values[ChartSpeed] = (t % 2) ? 1000.0 : -1000.0;
            history.Add(t, s);
        }
        EXPECT_NEAR(MeanRevolutionsPerMinute(history, 500), 30.0, 1e-9) << perBucket;
    }
    // An empty history reads 0. A single tick has no earlier position to measure from, so its own
    // speed is the answer.
    MotorHistory single(10, 1);
    EXPECT_EQ(MeanRevolutionsPerMinute(single, 500), 0.0);
    ChartSample s;
    s.values[ChartSpeed] = 12.5;
    single.Add(1, s);
    EXPECT_EQ(MeanRevolutionsPerMinute(single, 500), 12.5);
}

// The polylines of a group, and the texts of a group.
std::vector<const DisplayItem*> Items(const CDisplayDoc& doc, int id, int kind) {
    // An unknown group gives an empty list, the same as a group without such items. The pointers
    // belong to the document and must not be used after it is recorded into again.
    std::vector<const DisplayItem*> items;
    const CDisplayGroup* group = doc.FindGroup(id);
    for (const DisplaySegment* s = group ? group->firstSegment.get() : nullptr; s;
         s = s->next.get()) {
        for (const DisplayItem* it = s->firstItem.get(); it; it = it->next.get()) {
            if (it->Kind() == kind) {
                items.push_back(it);
            }
        }
    }
    return items;
}

std::vector<const DisplayText*> Texts(const CDisplayDoc& doc, int id) {
    std::vector<const DisplayText*> texts;
    const CDisplayGroup* group = doc.FindGroup(id);
    for (const DisplaySegment* s = group ? group->firstSegment.get() : nullptr; s;
         s = s->next.get()) {
        for (const DisplayText* t = s->firstText.get(); t; t = t->next.get()) {
            texts.push_back(t);
        }
    }
    return texts;
}

// The tests' shared history, frame and document. Record may be called repeatedly within one test,
// since it starts the history over each time and records into the same document.
class RecordedChart : public ::testing::Test {
protected:
    // A live-window history after `ticks` ticks: the rotor at t / 100 turns, the speed and
    // torque a slow wave.
    void Record(int ticks, bool blocked, int width = 640, int height = 420) {
        // Needed before each new run: ticks start at 1 again, and the history ignores ticks that
        // are not newer than its last one.
        history.Clear();
        for (int t = 1; t <= ticks; ++t) {
            ChartSample s;
            s.values[ChartRotor] = t / 100.0;
            s.values[ChartField] = t / 100.0 + 0.25;
            s.values[ChartSpeed] = 60.0 + 10.0 * std::sin(t / 50.0);
            s.values[ChartTorque] = std::cos(t / 50.0);
            history.Add(t, s);
        }
        // The frame and the device rectangle get the same size, so that one unit of the chart is
        // one pixel and the tests can count points per pixel from the coordinates. Both are in
        // place before the recording.
        frame = ChartFrame{static_cast<double>(width), static_cast<double>(height)};
        SetMotorChartView(doc, frame);
        doc.SetDeviceRect(0, 0, width, height);
        ChartReadout readout;
        readout.blocked = blocked;
        RecordMotorChart(doc, frame, history, kChartWindowTicks, readout);
    }

    MotorHistory history{kChartWindowTicks, 1};
    ChartFrame frame;
    CDisplayDoc doc;
};

TEST_F(RecordedChart, CurvesCoverTheLastTenSecondsAtMostTwoPointsAPixel) {
    struct Case {
        int ticks;
        double coveredFraction; // of the time axis, from the right
    };
    // The window is ten seconds, or 5000 ticks. 7000 ticks overfill it, 5000 just fill it, and
    // 1000 reach only 1000 / 5000 = 0.2 of the way back from the right edge.
    for (const Case c : {Case{7000, 1.0}, Case{5000, 1.0}, Case{1000, 0.2}}) {
        Record(c.ticks, false);
        const auto curves = Items(doc, kChartGroupCurves, ItemPolyline);
        ASSERT_EQ(curves.size(), 4u) << "rotor, field, speed, torque";
        const auto frames = Items(doc, kChartGroupFrames, ItemPolyline);
        ASSERT_EQ(frames.size(), 3u) << "one frame per strip";
        // The first strip's frame supplies the ends of the time axis, so the test need not know
        // the chart's margins.
        double left = INFINITY, right = -INFINITY;
        for (int i = 0; i < frames[0]->pointCount; ++i) {
            left = std::min(left, frames[0]->xs[i]);
            right = std::max(right, frames[0]->xs[i]);
        }
        for (const DisplayItem* curve : curves) {
            const auto [lo, hi] =
                std::minmax_element(curve->xs.get(), curve->xs.get() + curve->pointCount);
            EXPECT_NEAR(*hi, right, 1.0) << c.ticks << ": the newest value at the right edge";
            EXPECT_NEAR(*lo, right - c.coveredFraction * (right - left), 1.0) << c.ticks;
            // Two points a pixel are enough for the lowest and the highest value in each column. A
            // strip 600 wide allows 1202 points, so 5000 ticks have to be thinned out.
            EXPECT_LE(curve->pointCount, 2 * static_cast<int>(right - left) + 2) << c.ticks;
            EXPECT_TRUE(std::is_sorted(curve->xs.get(), curve->xs.get() + curve->pointCount));
        }
        // The newest values are marked.
        EXPECT_EQ(Items(doc, kChartGroupCurves, ItemMarker).size(), 4u);
    }
}

TEST_F(RecordedChart, CurvesStayInsideTheirStrips) {
    Record(6000, false);
    const auto curves = Items(doc, kChartGroupCurves, ItemPolyline);
    const auto frames = Items(doc, kChartGroupFrames, ItemPolyline);
    ASSERT_EQ(curves.size(), 4u);
    ASSERT_EQ(frames.size(), 3u);
    // Rotor and field share the first strip; speed and torque have one each. The index is the
    // order in which the curves are recorded.
    const int stripOf[4] = {0, 0, 1, 2};
    for (int c = 0; c < 4; ++c) {
        const DisplayItem& box = *frames[static_cast<std::size_t>(stripOf[c])];
        const auto [bottom, top] = std::minmax_element(box.ys.get(), box.ys.get() + box.pointCount);
        const DisplayItem& curve = *curves[static_cast<std::size_t>(c)];
        const auto [lo, hi] =
            std::minmax_element(curve.ys.get(), curve.ys.get() + curve.pointCount);
        EXPECT_GE(*lo, *bottom - 1e-9) << "curve " << c;
        EXPECT_LE(*hi, *top + 1e-9) << "curve " << c;
        // Staying inside the box alone would also hold for a flat line, so each curve must span
        // more than a quarter of its strip's height.
        EXPECT_GT(*hi - *lo, 0.25 * (*top - *bottom)) << "curve " << c << " uses its strip";
    }
}

TEST_F(RecordedChart, ReadoutSaysBlockedInRedOnlyWhenBlocked) {
    for (bool blocked : {false, true}) {
        Record(100, blocked);
        const auto texts = Texts(doc, kChartGroupReadout);
        ASSERT_EQ(texts.size(), blocked ? 2u : 1u);
        // rfind with position 0 can match only at the very start, so this asks whether the text
        // begins with the word.
        EXPECT_EQ(texts[0]->text.rfind("Periode ", 0), 0u);
        if (blocked) {
            EXPECT_EQ(texts[1]->text, "blockiert");
            EXPECT_EQ(texts[1]->color, 8);
        }
    }
}

TEST_F(RecordedChart, AFrameTooSmallForStripsKeepsTheReadoutOnly) {
    Record(100, false, 16, 16);
    // The group must be missing altogether, not merely empty, which is why FindGroup is asked
    // directly instead of Items.
    EXPECT_EQ(doc.FindGroup(kChartGroupCurves), nullptr);
    EXPECT_EQ(Texts(doc, kChartGroupReadout).size(), 1u);
}

TEST_F(RecordedChart, AnEmptyHistoryDrawsFramesWithoutCurves) {
    Record(0, false);
    EXPECT_EQ(Items(doc, kChartGroupFrames, ItemPolyline).size(), 3u);
    EXPECT_TRUE(Items(doc, kChartGroupCurves, ItemPolyline).empty());
    EXPECT_TRUE(Items(doc, kChartGroupCurves, ItemMarker).empty());
}

// Everything a document draws, layer by layer and group by group in drawing order, each
// record with all it holds: two documents that give the same text draw the same picture.
std::string Picture(const CDisplayDoc& doc) {
    std::ostringstream out;
    // Writes each double exactly. The usual six digits would make two slightly different
    // coordinates look the same.
    out << std::hexfloat;
    for (int layer = 0; layer < CDisplayDoc::kLayerCount; ++layer) {
        for (const GroupEntry& entry : doc.layers[layer]) {
            const CDisplayGroup& g = *entry.group;
            out << "layer " << layer << " group " << entry.id << " box " << g.xMin << ' ' << g.xMax
                << ' ' << g.yMin << ' ' << g.yMax << '\n';
            for (const DisplaySegment* s = g.firstSegment.get(); s; s = s->next.get()) {
                out << " segment " << s->IsVisible() << '\n';
                for (const DisplayItem* it = s->firstItem.get(); it; it = it->next.get()) {
                    // The casts to int make small fields print as numbers even where they are
                    // stored as single characters.
                    out << "  item " << int(it->Kind()) << ' ' << int(it->color) << ' '
                        << int(it->lineStyle) << ' ' << int(it->widthIndex) << ' '
                        << int(it->markerStyle) << ' ' << it->fillColor << ' ' << it->flags << ' '
                        << it->x << ' ' << it->y << ' ' << it->x2 << ' ' << it->y2;
                    for (int i = 0; i < it->pointCount; ++i) {
                        out << ' ' << it->xs[i] << ',' << it->ys[i];
                    }
                    out << '\n';
                }
                for (const DisplayText* t = s->firstText.get(); t; t = t->next.get()) {
                    out << "  text '" << t->text << "' " << int(t->color) << ' ' << t->x << ' '
                        << t->y << ' ' << t->height << ' ' << t->hAlign << ' ' << t->vAlign << ' '
                        << t->faceName << '\n';
                }
            }
        }
    }
    return out.str();
}

// The first line where two pictures differ, both ways; empty when they are the same.
std::string FirstDifference(const std::string& a, const std::string& b) {
    std::istringstream left(a);
    std::istringstream right(b);
    std::string l, r;
    while (true) {
        // Both sides are read before either is tested, so the two streams stay on the same line.
        // If one picture ends early, its side is reported as (end).
        const bool moreLeft = static_cast<bool>(std::getline(left, l));
        const bool moreRight = static_cast<bool>(std::getline(right, r));
        if (!moreLeft && !moreRight) {
            return "";
        }
        if (!moreLeft || !moreRight || l != r) {
            // A polyline is one line with all its points, so each side is cut to 200 characters to
            // keep the failure message readable.
            return (moreLeft ? l.substr(0, 200) : "(end)") + "\n  vs\n" +
                   (moreRight ? r.substr(0, 200) : "(end)");
        }
    }
}

// One recorder records into one document again and again while the chart changes; after each
// change its document holds what a fresh recording of the same figures holds, and the groups
// whose figures stayed the same were kept (a mark left on them is still there).
TEST_F(RecordedChart, ARecorderKeepsOnlyWhatAFreshRecordingWouldStillHold) {
    // A change to make, and which of the three groups must survive the recording after it. False
    // means that the group was built anew or is no longer there.
    struct Step {
        const char* what;
        std::function<void()> change;
        bool timeGridKept;
        bool valueGridKept;
        bool framesKept;
    };
    int tick = 0;
    // Values that swing within the same ranges, so that only the time axis moves on.
    const auto ticks = [&](int count, double speed) {
        // The swings repeat about every 1885 ticks (rotor, field) and 314 ticks (speed, torque). A
        // full window of 5000 holds whole swings of each, so 17 more ticks leave the ranges as
        // they were.
        for (int i = 0; i < count; ++i) {
            ++tick;
            ChartSample s;
            s.values[ChartRotor] = 0.5 * std::sin(tick / 300.0);
            s.values[ChartField] = s.values[ChartRotor] + 0.25;
            s.values[ChartSpeed] = speed + 10.0 * std::sin(tick / 50.0);
            s.values[ChartTorque] = std::cos(tick / 50.0);
            history.Add(tick, s);
        }
    };
    const auto resize = [this](int width, int height) {
        frame = ChartFrame{double(width), double(height)};
        SetMotorChartView(doc, frame);
        doc.SetDeviceRect(0, 0, width, height);
    };
    // The order matters, because each row builds on the state left by those before it. In the
    // faster row, for instance, speeds near 200 join the 50 to 70 still in the window, so the
    // value grid changes while the frames stay.
    const Step steps[] = {
        {"the first recording", [&] { ticks(6000, 60.0); }, false, false, false},
        {"nothing new", [] {}, true, true, true},
        {"17 ticks on", [&] { ticks(17, 60.0); }, false, true, true},
        {"faster: the speed's range grows", [&] { ticks(17, 200.0); }, false, false, true},
        {"zoomed in", [this] { doc.ZoomIn(0.0, 0.0); }, false, false, false},
        {"the frame resized", [&] { resize(480, 300); }, false, false, false},
        {"the history started over",
         [&] {
             history.Clear();
             tick = 0;
             ticks(40, 60.0);
         },
         false, false, true},
        {"the document cleared", [this] { doc.ClearLayers(); }, false, false, false},
        {"too small for strips", [&] { resize(16, 16); }, false, false, false},
        {"back to size", [&] { resize(640, 420); }, false, false, false},
    };
    constexpr std::uint16_t kMark = 0x8000; // a segment flag that nothing draws or records
    const int kept[] = {kChartGroupTimeGrid, kChartGroupValueGrid, kChartGroupFrames};
    // A missing group counts as not marked, which covers the step where the frame is too small for
    // strips.
    const auto marked = [this](int id) {
        const CDisplayGroup* g = doc.FindGroup(id);
        return g != nullptr && (g->firstSegment->flags & kMark) != 0;
    };
    resize(640, 420);
    // Lives across all steps, since keeping groups from one recording to the next is what is being
    // tested.
    MotorChartRecorder recorder;
    const ChartReadout readout;
    for (const Step& step : steps) {
        step.change();
        // Marked after the change and before the recording: a mark that is still there afterwards
        // proves that the group was left alone and not rebuilt with equal contents.
        for (int id : kept) {
            if (CDisplayGroup* g = doc.FindGroup(id)) {
                g->firstSegment->flags |= kMark;
            }
        }
        recorder.Record(doc, frame, history, kChartWindowTicks, readout);
        EXPECT_EQ(marked(kChartGroupTimeGrid), step.timeGridKept) << step.what;
        EXPECT_EQ(marked(kChartGroupValueGrid), step.valueGridKept) << step.what;
        EXPECT_EQ(marked(kChartGroupFrames), step.framesKept) << step.what;
        for (int id : kept) {
            if (CDisplayGroup* g = doc.FindGroup(id)) {
                g->firstSegment->flags &= ~kMark;
            }
        }
        CDisplayDoc fresh;
        SetMotorChartView(fresh, frame);
        fresh.SetDeviceRect(0, 0, static_cast<int>(frame.width), static_cast<int>(frame.height));
        // Carries over the zoom. Without it, the zoomed step would compare two different views of
        // the chart.
        fresh.SetWorldWindow(doc.requestedWindow);
        RecordMotorChart(fresh, frame, history, kChartWindowTicks, readout);
        // The marks show whether enough was kept; this shows that nothing out of date was. A grid
        // kept although its range had changed would differ from the fresh one here.
        EXPECT_EQ(FirstDifference(Picture(doc), Picture(fresh)), "") << step.what;
    }
}

} // namespace
