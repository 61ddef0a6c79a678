-- wrk script: the game's three form posts in equal parts (registration, opponent lookup,
-- analytics event) for a population of players, so two requests in three are writes.
-- A reply the game would not accept ("nodata", an error status) counts as an error.
--   wrk -t4 -c64 -d10s --latency -s mix.lua http://127.0.0.1:PORT

local updateUser = "/databasemanager/database01/grimbal/updateuser.php"
local getUser = "/databasemanager/database01/grimbal/getuser.php"
local analytics = "/databasemanager/analytics/analytics.php"
local headers = { ["Content-Type"] = "application/x-www-form-urlencoded" }
local events = { "Career_Play", "Career_Win", "Multiplayer_Play", "Milti_Win", "T2", "T5", "Rate_Us", "Promo_Solvane" }
local players = 20000

local threads = {}
local counter = 0
bad = 0

function setup(thread)
   thread:set("threadIndex", #threads)
   table.insert(threads, thread)
end

function init(args)
   math.randomseed(os.time() * 1000 + threadIndex)
   counter = threadIndex
end

local function playerId()
   return string.format("ZB%013d", math.random(players))
end

function request()
   counter = counter + 1
   local kind = counter % 3
   local id = playerId()
   if kind == 0 then
      local body = "_playerid=" .. id .. "&_username=Bench+" .. id .. "&_profileid=" .. (math.random(40) - 2)
      return wrk.format("POST", updateUser, headers, body)
   elseif kind == 1 then
      local body = "_playerid=" .. id .. "&_username=Bench+" .. id .. "&_profileid=3"
      return wrk.format("POST", getUser, headers, body)
   end
   local body = "_tablename=Zentara&_tablename2=ZentaraPlayers&_playerid=" .. id .. "&_username=" .. id ..
      "&_event=" .. events[math.random(#events)]
   return wrk.format("POST", analytics, headers, body)
end

function response(status, headers, body)
   if status ~= 200 or not (body == "updatesuccess" or body == "ok" or string.sub(body, 1, 1) == "[") then
      bad = bad + 1
   end
end

function done(summary, latency, requests)
   local badReplies = 0
   for _, thread in ipairs(threads) do
      badReplies = badReplies + thread:get("bad")
   end
   local e = summary.errors
   local socketErrors = e.connect + e.read + e.write + e.timeout
   local seconds = summary.duration / 1e6
   io.write(string.format("RESULT rps=%.0f p50_ms=%.3f p99_ms=%.3f errors=%d requests=%d bad_replies=%d status_errors=%d socket_errors=%d\n",
      summary.requests / seconds, latency:percentile(50) / 1000, latency:percentile(99) / 1000,
      badReplies + e.status + socketErrors, summary.requests, badReplies, e.status, socketErrors))
end
