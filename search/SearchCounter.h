#pragma once

#include <QString>

namespace quintavio {

// The counter of the "Figura" or of the "Cadenza" key, together with the caption of
// the label beside the key. The window keeps one instance of each for the whole run.
//
// One click of the key:
//     const int searched = counter.beginClick();   // wraps 10, sets caption()
//     label->setText(counter.caption());
//     ... colour the cells; a failure throws out of the click here ...
//     counter.completeClick();                      // only when the pass ran to its end
//
// A failing click therefore leaves the counter at the value it searched, and the next
// click searches the same value again.
class SearchCounter
{
public:
    // Figures 1, 2, ..., 9, 1, ...: counter starts at 1, 10 wraps to 1, label "1".
    static SearchCounter figure();
    // Cadences 1, 2, ..., 9, 0, 1, ...: counter starts at 1, 10 wraps to 0, label "0".
    static SearchCounter cadence();

    // Turns 10 into the wrap value (no other value is tested), makes the caption the
    // counter's decimal text and returns the value this click searches.
    int beginClick();
    // Adds 1 to the counter.
    void completeClick();

    int value() const noexcept { return m_value; }
    // What the label shows: its initial caption until the first click, then the value
    // searched by the latest click.
    const QString &caption() const noexcept { return m_caption; }

private:
    SearchCounter(int wrapTo, QString initialCaption);

    int m_value = 1;
    int m_wrapTo;
    QString m_caption;
};

} // namespace quintavio
