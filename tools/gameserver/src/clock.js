"use strict";
// Timers for the tables. A scheduler is real (setTimeout; setImmediate for no delay) or virtual
// (a queue run by run(), for fast in-process runs). Each table has its own clock on a scheduler,
// which the control API can pause and resume: paused timers keep their remaining time.

function createScheduler({ virtual = false } = {}) {
    if (!virtual) {
        const started = Date.now();
        return {
            now: () => Date.now() - started,
            set: (ms, fn) => (ms > 0 ? { t: setTimeout(fn, ms) } : { i: setImmediate(fn) }),
            clear: (h) => (h.t ? clearTimeout(h.t) : clearImmediate(h.i)),
        };
    }
    let time = 0;
    let seq = 0;
    const queue = new Map(); // seq -> {due, fn}
    return {
        now: () => time,
        set(ms, fn) {
            const id = ++seq;
            queue.set(id, { due: time + Math.max(0, ms), fn, id });
            return id;
        },
        clear: (id) => queue.delete(id),
        // Runs due timers in time order until none is left or `until()` says stop.
        run(until = () => false) {
            while (queue.size > 0 && !until()) {
                let next = null;
                for (const t of queue.values()) if (!next || t.due < next.due) next = t;
                queue.delete(next.id);
                time = Math.max(time, next.due);
                next.fn();
            }
        },
    };
}

// onError: called with what a timer's function threw (instead of ending the process).
function createClock(
    scheduler,
    onError = (e) => {
        throw e;
    },
) {
    const timers = new Set();
    let paused = false;

    function arm(timer) {
        timer.due = scheduler.now() + timer.left;
        timer.handle = scheduler.set(timer.left, () => {
            timers.delete(timer);
            try {
                timer.fn();
            } catch (e) {
                onError(e);
            }
        });
    }

    return {
        // Runs fn after ms of this clock's time; returns a handle for cancel().
        after(ms, fn) {
            const timer = { fn, left: Math.max(0, ms), handle: null, due: 0 };
            timers.add(timer);
            if (!paused) arm(timer);
            return timer;
        },
        cancel(timer) {
            if (!timer || !timers.has(timer)) return;
            timers.delete(timer);
            if (timer.handle !== null) scheduler.clear(timer.handle);
        },
        // Milliseconds until the timer fires (as if running when paused).
        remaining(timer) {
            if (!timer || !timers.has(timer)) return 0;
            return paused ? timer.left : Math.max(0, timer.due - scheduler.now());
        },
        pause() {
            if (paused) return;
            paused = true;
            for (const t of timers) {
                t.left = Math.max(0, t.due - scheduler.now());
                scheduler.clear(t.handle);
                t.handle = null;
            }
        },
        resume() {
            if (!paused) return;
            paused = false;
            for (const t of timers) arm(t);
        },
        get paused() {
            return paused;
        },
        stop() {
            for (const t of timers) if (t.handle !== null) scheduler.clear(t.handle);
            timers.clear();
        },
    };
}

module.exports = { createScheduler, createClock };
