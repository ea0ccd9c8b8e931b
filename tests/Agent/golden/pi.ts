// Nimbrel integration (tự sinh, xóa file để gỡ).
import { spawn } from "node:child_process"
const NOTCH_BIN = "/opt/it's \"$(touch pwned)\" `x`/Nimbrel"
export default function (pi) {
  const send = (state, ctx) => {
    try {
      const cwd = (ctx && ctx.cwd) || process.cwd()
      const file = ctx && ctx.sessionManager && ctx.sessionManager.getSessionFile
        ? ctx.sessionManager.getSessionFile() : null
      const sid = "pi:" + (file || cwd)
      const p = spawn(NOTCH_BIN, ["hook", "--agent", "pi",
        "--event", state, "--session", sid, "--project", cwd], { stdio: "ignore" })
      if (p && p.unref) p.unref()
    } catch (e) {}
  }
  pi.on("session_start", async (_e, ctx) => send("registered", ctx))
  pi.on("agent_start", async (_e, ctx) => send("working", ctx))
  pi.on("agent_end", async (_e, ctx) => send("done", ctx))
  pi.on("session_shutdown", async (_e, ctx) => send("done", ctx))
}