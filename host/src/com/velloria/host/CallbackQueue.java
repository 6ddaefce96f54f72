package com.velloria.host;

import java.util.ArrayList;
import java.util.Comparator;
import java.util.List;
import java.util.PriorityQueue;

/** Callbacks waiting for their game time; equal times keep the order they were queued in. */
final class CallbackQueue {
    private record Pending(double due, long order, HostCallback callback) {}

    /** Due time first, then the order of queueing; a class of its own, as no call site needs bootstrapping. */
    private static final class DueThenQueued implements Comparator<Pending> {
        @Override
        public int compare(Pending a, Pending b) {
            int byDue = Double.compare(a.due(), b.due());
            return byDue != 0 ? byDue : Long.compare(a.order(), b.order());
        }
    }

    private final PriorityQueue<Pending> pending = new PriorityQueue<>(new DueThenQueued());
    private long queued;

    void add(double due, HostCallback callback) {
        pending.add(new Pending(due, queued++, callback));
    }

    /** Removes and returns, in order, every callback due at or before the given time. */
    List<HostCallback> takeDue(double now) {
        List<HostCallback> due = new ArrayList<>();
        while (!pending.isEmpty() && pending.peek().due() <= now) due.add(pending.poll().callback());
        return due;
    }

    void clear() {
        pending.clear();
    }
}
