/*
 * Stands in front of another view while an ArchivePacking runs. Every display call goes through
 * hold, which runs it at once when not holding and otherwise queues it. yield keeps painting the
 * packing's percentage and, once packing succeeds, replays the queue in order through release.
 * PackingPrompter sends boxes through the same queue; a question first waits for the packing and
 * releases.
 */
#include "transfer/PackingView.h"

#include "transfer/ArchivePacking.h"
#include "transfer/ZipProgressDisplay.h"

namespace sauvnet {

PackingView::PackingView(ViewPort& view, ArchivePacking& packing)
    : m_view(view), m_packing(packing), m_compression(CompressionProgress(view))
{
}

namespace {

// Slots 0 to 2 are the progress labels, so setProgressLabel's index picks its slot directly.
constexpr int kLabel0 = 0; // and the two labels after it
constexpr int kCaption = 3;
constexpr int kGauge = 4;
constexpr int kBusy = 5;
constexpr int kTopmost = 6;

} // namespace

void PackingView::hold(int slot, std::function<void()> call)
{
    if (!m_holding) {
        call();
        return;
    }
    // The scan stops at the latest in-order entry. With held [status, gauge 10, label 0], a gauge
    // 20 replaces gauge 10 in its place; after a later status, a new gauge entry is appended
    // instead.
    for (auto it = m_held.rbegin(); slot != kInOrder && it != m_held.rend() && it->slot != kInOrder; ++it)
        if (it->slot == slot) {
            it->call = std::move(call);
            return;
        }
    m_held.append({slot, std::move(call)});
}

void PackingView::setStatus(const QString& text)
{
    hold(kInOrder, [this, text] { m_view.setStatus(text); });
}

void PackingView::setProgressLabel(int index, const QString& text)
{
    hold(kLabel0 + index, [this, index, text] { m_view.setProgressLabel(index, text); });
}

void PackingView::setCaption(const QString& text)
{
    hold(kCaption, [this, text] { m_view.setCaption(text); });
}

void PackingView::setGauge(int percent)
{
    hold(kGauge, [this, percent] { m_view.setGauge(percent); });
}

void PackingView::setBusy(bool busy)
{
    hold(kBusy, [this, busy] { m_view.setBusy(busy); });
}

void PackingView::setTopmost(bool onTop)
{
    hold(kTopmost, [this, onTop] { m_view.setTopmost(onTop); });
}

void PackingView::yield()
{
    if (!m_holding) {
        m_view.yield();
        return;
    }
    const bool packed = m_packing.packed(); // read first: the percentage is then the last one
    if (const int percent = m_packing.percent(); percent != m_shownPercent) {
        m_shownPercent = percent;
        m_compression(percent); // paints, then yields
    } else {
        m_view.yield();
    }
    // Only a successful packing releases; a failed one leaves everything held.
    if (packed && m_packing.result([] {}).status == ZipStatus::Ok)
        release();
}

void PackingView::release()
{
    m_holding = false;
    // m_holding is cleared and the list emptied before the calls run, so any call made from them
    // runs at once instead of touching the list being walked.
    for (const Held& held : std::exchange(m_held, {}))
        held.call();
}

void PackingView::drop()
{
    m_holding = false;
    m_held.clear();
}

void PackingPrompter::inform(const QString& text, const QString& title, Icon icon)
{
    m_view.hold(PackingView::kInOrder, [this, text, title, icon] { m_prompter.inform(text, title, icon); });
}

bool PackingPrompter::confirm(const QString& text, const QString& title, bool cancelIsDefault)
{
    if (m_view.holding()) {
        // Waits for the packing, yielding meanwhile, so the question appears only after the held
        // texts are shown.
        m_packing.result([this] { m_view.yield(); });
        m_view.release();
    }
    return m_prompter.confirm(text, title, cancelIsDefault);
}

} // namespace sauvnet
