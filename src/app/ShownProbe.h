#pragma once
// A start-up probe for the benchmark: with RV318_BENCH_EXIT_ON_SHOWN set in the environment, the
// program prints one line when its main window has first been painted on the screen, then quits.
// Without the variable it does nothing.

class QWidget;

namespace rv318 {

// Call after `window->show()`. The line reads
//   shown steady_ns=<steady clock> cpu_us=<user + system CPU> private_dirty_kb=<KiB>
// (cpu_us and private_dirty_kb are -1 where the system does not tell).
void quitWhenShownIfAsked(QWidget *window);

} // namespace rv318
