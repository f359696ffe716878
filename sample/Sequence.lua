-- Orvane Timer 일정 데이터 파일 (Sequence.lua)
-- Schedule data for Orvane Timer.
--
-- 이 파일은 프로그램을 시작할 때마다 한 번 읽힙니다. 프로그램과 같은 작업 폴더에 두세요.
-- Read once at every start, from the program's working directory.
--
-- 주의 / Notes
--  * 라이브러리 함수(print 등)는 쓸 수 없습니다. 값과 표(table)만 적으세요.
--    No library functions (print, string.*, ...) exist here: write values and tables only.
--  * 아래 일곱 목록은 모두 하나 이상의 항목이 있어야 합니다. 빈 목록이 있으면 시작하지 않습니다.
--    Every one of the seven lists below needs at least one entry, or the program will not start.
--  * 목록은 적힌 순서대로 쓰입니다. / Lists are used in the order written.
--
-- 벨데 시간 / Velde time
--  벨데의 하루는 현실 시간 2160초(36분)입니다. 벨데 1분은 현실 1.5초입니다.
--  One Velde day lasts 2160 real seconds (36 minutes); one Velde minute is 1.5 real seconds.
--  벨데 시각 hh:mm 을 초로 바꾸려면 (hh*60 + mm) * 3 / 2 를 계산하세요.
--  Velde hh:mm -> real seconds of the Velde day = (hh*60 + mm) * 3 / 2
--    예 / e.g.  06:00 -> 540,  09:00 -> 810,  12:00 -> 1080,  15:00 -> 1350,  18:00 -> 1620
--  초는 0 이상 2159 이하입니다. / Seconds run from 0 to 2159.

-- 아래 글자들의 인코딩. 이 파일을 다른 인코딩(EUC-KR, CP949)으로 저장했다면 여기도 바꾸세요.
-- The encoding of the texts below; change it too if you save this file as EUC-KR or CP949.
encoding = "UTF-8"

-- 티브라 순환 목록. 지금은 화면에 나오지 않지만 비워 둘 수 없습니다.
-- The Tivra rotation. No row shows it yet, but it must not be empty.
tivraSequence = {
    "물안개 제단",
    "잿빛 항구 등대",
    "서리봉우리 동굴",
    "별빛평원 돌기둥",
}

-- 문게이트 행선지. 벨데 하루마다 하나씩 다음 곳으로 넘어갑니다.
-- 문은 벨데 18:04에 열리고 다음 날 06:04에 닫히며, 닫힐 때 다음 행선지로 바뀝니다.
-- Moongate destinations, one per Velde day in this order. The gate opens at Velde 18:04 and
-- closes at 06:04 the next morning, when it moves on to the next destination.
moongateSequence = {
    "은빛호수",
    "바람언덕",
    "달무리숲",
    "잿빛항구",
    "서리봉우리",
    "붉은모래사막",
    "안개늪",
    "별빛평원",
    "청동요새",
}

-- 아르바이트. n = 이름, s = 시작, e = 끝 (벨데 하루의 현실 초, 0..2159, s < e).
-- 시작 후 다음 초부터 끝 초까지 "진행 중"으로 보이고, 시작 초에 알림이 뜹니다.
-- Part-time jobs: n = name, s = start, e = end, in real seconds of the Velde day
-- (0..2159, s below e). A job shows as running from the second after s up to e, and a
-- notice pops up at s.
arbeitSequence = {
    { n = "방앗간", s = 585, e = 945 },   -- 06:30 ~ 10:30
    { n = "양치기", s = 540, e = 1080 },  -- 06:00 ~ 12:00
    { n = "도서관", s = 720, e = 1260 },  -- 08:00 ~ 14:00
    { n = "빵집", s = 810, e = 1350 },    -- 09:00 ~ 15:00
    { n = "옷가게", s = 900, e = 1440 },  -- 10:00 ~ 16:00
    { n = "대장간", s = 1080, e = 1620 }, -- 12:00 ~ 18:00
    { n = "약초상점", s = 1170, e = 1710 }, -- 13:00 ~ 19:00
    { n = "여관", s = 1620, e = 2115 },   -- 18:00 ~ 23:30
}

-- 요일 효과. 세 목록 모두 일요일부터 토요일까지 일곱 줄씩 적습니다.
-- Weekday effects. Each of the three lists has seven entries, Sunday first.

-- 효과 이름 / Name of the day's effect
weekdayEffectsName = {
    "달의 축복",     -- 일 / Sunday
    "대장장이의 날", -- 월 / Monday
    "전사의 날",     -- 화 / Tuesday
    "마법사의 날",   -- 수 / Wednesday
    "농부의 날",     -- 목 / Thursday
    "상인의 날",     -- 금 / Friday
    "모험가의 날",   -- 토 / Saturday
}

-- 효과 내용 / What the effect does
weekdayEffectsContent = {
    "던전 보상 경험치가 조금 늘어납니다.",
    "장비 수리 비용이 줄어듭니다.",
    "근접 공격 수련 효율이 오릅니다.",
    "마법 수련 효율이 오르고 마나가 빨리 회복됩니다.",
    "채집할 때 얻는 양이 늘어납니다.",
    "상점에 물건을 팔 때 값을 더 받습니다.",
    "탐험 보상 상자에서 물건이 더 나옵니다.",
}

-- 그날의 어드밴스드 아이템 / The day's advanced item
weekdayEffectsAdvance = {
    "달빛 정령석",
    "담금질한 강철 주괴",
    "전사의 문장",
    "푸른 마력 결정",
    "황금 씨앗 주머니",
    "상인의 저울",
    "낡은 보물 지도",
}

-- 떠돌이 상인 도릭이 머무는 곳. 벨데 자정(현실 36분마다)에 다음 곳으로 옮깁니다.
-- Where the travelling merchant Dorrik stands; he moves on at every Velde midnight.
dorrikSequence = {
    "바람언덕 풍차 앞",
    "잿빛항구 부두",
    "은빛호수 나루터",
    "서리봉우리 산장",
    "붉은모래사막 오아시스",
    "달무리숲 입구",
}
