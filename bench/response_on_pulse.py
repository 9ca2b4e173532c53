#!/usr/bin/env python3
"""How soon a pause, a resume and a seek are heard, on a real PulseAudio null sink.

    bench/response_on_pulse.py BUILD_PROGRAM_FOLDER [ROUNDS]

Runs in the environment the side-by-side benchmark leaves up (Xvfb, PulseAudio with the null
sink, a session bus):  (cd ../shared/bench && ONLY=none KEEP_ENV=1 bash peers.sh)
The player plays a file of 20 s of silence and then 20 s of a tone; the commands go to it over
its media controls with dbus-send, and parec on the sink's monitor times each command's sending
to what is heard: the seek from the silence into the tone to the first loud sample, the pause to
the first 10 ms of silence, the resume to the first loud sample again. The monitor hears what
the sink has taken, which can run ahead of the sink's own clock, so single rounds can come out
far below one output period; the maxima are the figures to hold against a goal.
"""
import os
import select
import shutil
import statistics
import subprocess
import sys
import tempfile
import time

here = os.path.dirname(os.path.abspath(__file__))
shared = os.environ.get("SHARED_BENCH", os.path.join(here, "..", "..", "shared", "bench"))
work = os.environ.get("PEERS_WORK", "/tmp/peers-work")
xdg = os.path.join(work, "run", "xdg")
env = dict(os.environ, HOME=os.path.join(work, "home"), XDG_RUNTIME_DIR=xdg, DISPLAY=os.environ.get("DISP", ":77"),
           DBUS_SESSION_BUS_ADDRESS="unix:path=" + os.path.join(xdg, "bus"), QT_QPA_PLATFORM="xcb")
env.pop("WAYLAND_DISPLAY", None)

RATE, CHUNK = 44100, 441  # 10 ms chunks of the monitor
LOUD = 64                 # as the side-by-side benchmark counts a sample audible
PLAYER = "org.mpris.MediaPlayer2.zarno"


def send(method, *arguments):
    subprocess.run(["dbus-send", "--session", "--type=method_call", "--dest=" + PLAYER, "/org/mpris/MediaPlayer2",
                    "org.mpris.MediaPlayer2.Player." + method, *arguments], env=env, check=True)


class Monitor:
    """The null sink's monitor as 10 ms chunks of 16-bit stereo."""

    def __init__(self):
        self.process = subprocess.Popen(["parec", "--device=null.monitor", "--raw", "--format=s16le",
                                         "--rate=%d" % RATE, "--channels=2", "--latency-msec=5",
                                         "--process-time-msec=5"], env=env, stdout=subprocess.PIPE)

    def chunk(self):
        data = b""
        while len(data) < CHUNK * 4:
            select.select([self.process.stdout], [], [], 1.0)
            data += os.read(self.process.stdout.fileno(), CHUNK * 4 - len(data))
        return memoryview(data).cast("h")

    def drain(self):
        while select.select([self.process.stdout], [], [], 0)[0]:
            os.read(self.process.stdout.fileno(), 65536)

    def time_until(self, loud, sent, timeout=3.0):
        """Milliseconds from `sent` to the first chunk that is loud (or wholly silent)."""
        while time.monotonic() - sent < timeout:
            samples = self.chunk()
            if any(abs(s) > LOUD for s in samples) == loud:
                return (time.monotonic() - sent) * 1000
        return float("nan")

    def close(self):
        self.process.terminate()


def main():
    build, rounds = sys.argv[1], int(sys.argv[2]) if len(sys.argv) > 2 else 10
    folder = tempfile.mkdtemp(prefix="zarno-response-")
    media = os.path.join(folder, "silence-then-tone.wav")
    subprocess.run(["ffmpeg", "-loglevel", "error", "-f", "lavfi", "-i", "anullsrc=r=44100:cl=stereo:d=20",
                    "-f", "lavfi", "-i", "sine=frequency=440:sample_rate=44100:duration=20",
                    "-filter_complex", "[1]aformat=channel_layouts=stereo[t];[0][t]concat=n=2:v=0:a=1",
                    media], check=True)
    program = os.path.join(folder, "program")
    subprocess.run(["bash", os.path.join(shared, "ours.sh"), "prepare", program, os.path.join(build, "Zarno"), media],
                   check=True)
    player = subprocess.Popen(["bash", os.path.join(shared, "ours.sh"), "play", program], env=env,
                              stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL, start_new_session=True)
    monitor = Monitor()
    seeks, pauses, resumes = [], [], []
    try:
        time.sleep(4)  # the window, the Space press, the first second of silence
        for _ in range(rounds):
            send("Play")
            subprocess.run(["playerctl", "-p", "zarno", "position", "5"], env=env, check=True)
            time.sleep(1.0)
            monitor.drain()
            sent = time.monotonic()
            send("Seek", "int64:20000000")  # 5 s + 20 s: into the tone
            seeks.append(monitor.time_until(True, sent))
            time.sleep(0.5)
            monitor.drain()
            sent = time.monotonic()
            send("Pause")
            pauses.append(monitor.time_until(False, sent))
            time.sleep(0.5)
            monitor.drain()
            sent = time.monotonic()
            send("Play")
            resumes.append(monitor.time_until(True, sent))
            time.sleep(0.3)
    finally:
        monitor.close()
        os.killpg(player.pid, 15)
        player.wait()
        shutil.rmtree(folder, ignore_errors=True)
    for name, values in (("seek heard", seeks), ("pause heard", pauses), ("resume heard", resumes)):
        print("%-13s median %6.1f ms   max %6.1f ms   rounds: %s" % (
            name, statistics.median(values), max(values), " ".join("%.0f" % v for v in values)))


if __name__ == "__main__":
    main()
