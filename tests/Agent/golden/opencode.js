// Nimbrel integration (tự sinh, xóa file để gỡ).
const NOTCH_BIN = "/opt/it's \"$(touch pwned)\" `x`/Nimbrel"
export const Nimbrel = async ({ directory }) => {
  const sid = "opencode:" + (directory || "default")
  const send = (state) => {
    try {
      Bun.spawn([NOTCH_BIN, "hook", "--agent", "opencode",
                 "--event", state, "--session", sid, "--project", directory || ""])
    } catch (e) {}
  }
  return {
    "session.created": async () => { send("working") },
    "session.idle": async () => { send("done") },
  }
}